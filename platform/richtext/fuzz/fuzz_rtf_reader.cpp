// libFuzzer target: any byte stream through the RTF reader, then the document
// read back out through the writer and read again. What the reader made must
// survive that unchanged: the text, and each character's font, charset,
// size, effects and colour, and each paragraph's alignment.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TextFormat.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// How a character is shown; what the document's defaults give where the
// format says nothing.
QString formatKey(const QTextCharFormat& format, const QTextDocument& document) {
  const QStringList families = format.fontFamilies().toStringList();
  const QFont base = document.defaultFont();
  const int charset = format.hasProperty(richtext::kCharsetProperty)
                          ? format.intProperty(richtext::kCharsetProperty)
                          : richtext::documentCharset(document);
  const double size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                      : base.pointSizeF();
  return QStringLiteral("%1|cs%2|%3pt|%4%5%6%7|%8")
      .arg(families.isEmpty() ? base.family() : families.first())
      .arg(charset)
      .arg(size)
      .arg(format.fontWeight() >= QFont::DemiBold ? 'B' : '-')
      .arg(format.fontItalic() ? 'I' : '-')
      .arg(format.fontUnderline() ? 'U' : '-')
      .arg(format.fontStrikeOut() ? 'S' : '-')
      .arg(format.hasProperty(QTextFormat::ForegroundBrush)
               ? QString::number(format.foreground().color().rgb() & 0xffffff, 16)
               : QStringLiteral("auto"));
}

// Paragraphs with their alignment, each character with its format; runs of
// one format together.
QString describe(const QTextDocument& document) {
  QString out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    out += QStringLiteral("\n[align %1]").arg(int(richtext::horizontalAlignment(block.blockFormat().alignment())));
    QString last;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QString key = formatKey(fragment.charFormat(), document);
      if (key != last) out += QStringLiteral("\n  {%1} ").arg(key);
      last = key;
      out += fragment.text();
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QTextDocument document;
  if (richtext::readRtf(input, &document) == richtext::RtfStatus::NotRtf) return 0;
  const QByteArray written = richtext::writeRtf(document);
  QTextDocument again;
  if (richtext::readRtf(written, &again) != richtext::RtfStatus::Ok) abort();
  const QString before = describe(document), after = describe(again);
  if (again.toRawText() != document.toRawText() || after != before) {
    std::fprintf(stderr, "read:%s\nwritten:\n%s\nread again:%s\n", qPrintable(before),
                 written.constData(), qPrintable(after));
    abort();
  }
  return 0;
}
