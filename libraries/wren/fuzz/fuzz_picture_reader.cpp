// Feeds arbitrary bytes to libwren's picture reader: content sniffing, Qt's
// raster readers, stb_image for TGA, the metafile checks, libwmf and
// libemf2svg for metafiles. A picture that reads must respect the size
// limits; one that does not must say why.
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/PictureReader.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <memory>

#include <unistd.h>

namespace {

// The reader takes paths; the fuzzer hands bytes, so they go through a file.
const QString& scratchPath() {
  static const QString path = QStringLiteral("/tmp/fuzz_picture_reader_%1.pic").arg(getpid());
  return path;
}

}  // namespace

// Leaks of the libraries below, not of this code: text in a metafile is drawn
// through librsvg and pango, and pango keeps a font map for the thread, with
// fontconfig's patterns, until the thread ends; the main thread's is still
// there when the leak check runs at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
  wren::PictureReader::setUpLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile file(scratchPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const char16_t* extension = wren::PictureReader::formatExtension(scratchPath());
  const bool metafile = extension && (QString::fromUtf16(extension) == QLatin1String(".wmf") ||
                                      QString::fromUtf16(extension) == QLatin1String(".emf"));
  QString why;
  const QImage image = wren::PictureReader::read(scratchPath(), QSize(), &why);
  if (image.isNull() && why.isEmpty()) __builtin_trap();
  if (!image.isNull() && !(metafile ? wren::metafileSizeAllowed(image.size())
                                    : wren::sizeAllowed(image.size())))
    __builtin_trap();
  // Metafiles are also drawn at an asked size.
  wren::PictureReader::read(scratchPath(), QSize(64, 48));
  return 0;
}
