// libFuzzer target: any byte stream through the RTF reader, then the document
// read back out through the writer and read again.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QTextDocument document;
  if (richtext::readRtf(input, &document) == richtext::RtfStatus::NotRtf) return 0;
  // What the writer makes of any document must read back without loss of text.
  const QByteArray written = richtext::writeRtf(document);
  QTextDocument again;
  if (richtext::readRtf(written, &again) != richtext::RtfStatus::Ok) abort();
  if (again.toRawText() != document.toRawText()) abort();
  return 0;
}
