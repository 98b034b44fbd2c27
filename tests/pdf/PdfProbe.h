// Reading a written PDF back with poppler-utils: page sizes, page text,
// embedded pictures and rendered pages; and comparing page pictures.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace pdf_test {

inline QString run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  const bool finished = process.waitForFinished(120000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << " " << args.join(' ').toStdString() << ": "
      << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Page sizes in points, as pdfinfo reports them (rounded to whole points).
inline std::vector<QSize> pageSizes(const QString& pdf) {
  const QString info = run("pdfinfo", {"-f", "1", "-l", "100000", pdf});
  std::vector<QSize> sizes;
  static const QRegularExpression line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
  for (auto it = line.globalMatch(info); it.hasNext();) {
    const auto m = it.next();
    sizes.emplace_back(int(std::lround(m.captured(1).toDouble())),
                       int(std::lround(m.captured(2).toDouble())));
  }
  return sizes;
}

// The text of one page (from 1) in content-stream order.
inline QString pageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return run("pdftotext", {"-raw", "-enc", "UTF-8", "-f", n, "-l", n, pdf, "-"});
}

// The text of one page in reading order, as pdftotext gives it by default:
// words and blanks as a reader finds them.
inline QString readingText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return run("pdftotext", {"-enc", "UTF-8", "-f", n, "-l", n, pdf, "-"});
}

// The text without white space and line or paragraph separators, so that
// line breaks chosen by either side do not matter.
inline QString packed(const QString& text) {
  QString out;
  // Compatibility forms too: a PDF may hold the ligature "fi" as one glyph.
  for (const QChar c : text.normalized(QString::NormalizationForm_KC))
    if (!c.isSpace() && c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0xAD)) out += c;
  return out;
}

struct EmbeddedImage {
  int page;
  QString type;  // "image", "smask", ...
  int width;
  int height;
  int object = 0;  // the number of the PDF object that holds it
};

inline std::vector<EmbeddedImage> images(const QString& pdf) {
  std::vector<EmbeddedImage> list;
  const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n');
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.simplified().split(' ');
    if (f.size() < 5) continue;
    list.push_back({f[0].toInt(), f[2], f[3].toInt(), f[4].toInt(), f.size() > 10 ? f[10].toInt() : 0});
  }
  return list;
}

// Page `page` rendered at `dpi` (RGB).
inline QImage render(const QString& pdf, int page, int dpi, const QString& prefix) {
  const QString n = QString::number(page);
  run("pdftoppm", {"-r", QString::number(dpi), "-f", n, "-l", n, "-singlefile", "-png", pdf, prefix});
  return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// How far two page pictures are apart, over their common area reduced to
// cells of `cell` pixels (anti-aliasing and a pixel's shift of a glyph
// average out): the mean grey difference per cell (0 to 255) and the share
// of cells whose mean grey differs by more than `far`.
struct Difference {
  double mean = 0;
  double farShare = 0;
};

inline Difference compare(const QImage& a, const QImage& b, int cell = 8, int far = 48) {
  const int w = std::min(a.width(), b.width()) / cell;
  const int h = std::min(a.height(), b.height()) / cell;
  Difference d;
  if (w == 0 || h == 0) return {255, 1};
  const auto grey = [cell](const QImage& image, int cx, int cy) {
    long sum = 0;
    for (int y = cy * cell; y < (cy + 1) * cell; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = cx * cell; x < (cx + 1) * cell; ++x) sum += qGray(row[x]);
    }
    return double(sum) / (cell * cell);
  };
  long farCells = 0;
  double total = 0;
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) {
      const double diff = std::abs(grey(a, cx, cy) - grey(b, cx, cy));
      total += diff;
      if (diff > far) ++farCells;
    }
  d.mean = total / (w * h);
  d.farShare = double(farCells) / (w * h);
  return d;
}

// The bounding box of the dark pixels (grey below 128) inside `area`.
inline QRect ink(const QImage& image, const QRect& area) {
  QRect box;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace pdf_test
