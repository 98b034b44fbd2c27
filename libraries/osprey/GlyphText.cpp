/*
 * Walks the blocks and lines of a laid-out document, asks each line for the glyph runs of one
 * character at a time, and groups neighbouring characters that return identical runs into a
 * cluster. Each cluster is then appended to the caller's list, with its glyph origins mapped to
 * the page and its characters attached.
 */
#include "libraries/osprey/GlyphText.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTransform>

namespace osprey {

namespace {

// The glyphs of one character; a character shaped together with its
// neighbours (a ligature) gives the same glyphs as they do.
bool sameGlyphs(const QList<QGlyphRun>& a, const QList<QGlyphRun>& b) {
  // Positions are compared too, so that a doubled letter such as "ll", the same glyph at two
  // places, stays two clusters.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].glyphIndexes() != b[i].glyphIndexes() || a[i].positions() != b[i].positions() ||
        a[i].rawFont() != b[i].rawFont())
      return false;
  return true;
}

void appendCluster(const QList<QGlyphRun>& runs, const QString& text, QPointF layoutPosition,
                   const QTransform& toPage, std::vector<GlyphText>& out) {
  bool first = true;
  for (const QGlyphRun& run : runs) {
    const QList<QPointF> positions = run.positions();
    const qreal pixelSize = run.rawFont().pixelSize();
    for (const QPointF& position : positions) {
      // The first glyph carries the whole text; repeating it on the others would duplicate
      // characters when the texts are joined.
      out.push_back({toPage.map(layoutPosition + position), pixelSize, first ? text : QString()});
      first = false;
    }
  }
}

}  // namespace

void appendGlyphTexts(const QTextDocument& document, const QTransform& toPage,
                      std::vector<GlyphText>& out) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (!layout) continue;
    const QString text = block.text();
    const QPointF at = layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int end = line.textStart() + line.textLength();
      // Characters in a row with the same glyphs form one cluster.
      QList<QGlyphRun> cluster;
      int clusterStart = line.textStart();
      // Runs one step past the line's end: the empty runs there flush the last cluster. If "ffi"
      // in "office" is one ligature, positions 1 to 3 give the same runs, and position 4 flushes
      // text.mid(1, 3).
      for (int pos = line.textStart(); pos <= end; ++pos) {
        const QList<QGlyphRun> runs = pos < end ? line.glyphRuns(pos, 1) : QList<QGlyphRun>();
        if (pos < end && !runs.isEmpty() && sameGlyphs(runs, cluster)) continue;
        if (!cluster.isEmpty())
          appendCluster(cluster, text.mid(clusterStart, pos - clusterStart), at, toPage, out);
        cluster = runs;
        clusterStart = pos;
      }
    }
  }
}

}  // namespace osprey
