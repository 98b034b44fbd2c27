// libFuzzer target: any bytes as a .folx package, opened as the document
// controller opens one: the ZIP layer extracts it into a work folder (entry
// names, sizes, CRCs), the package checks its pages, and every page's
// objects.dat becomes page objects: text blocks read their RTF, pictures go through
// libwren's content sniffing and are decoded.
#include "engines/LibraryLoader.h"
#include "package/FolxPackage.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// The package goes through files: a folder of its own per process, on
// /dev/shm where there is one.
const QString& scratchFolder() {
  static const QString folder = [] {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QDir::tempPath();
    return base + QStringLiteral("/fuzz_folx_package_%1/").arg(getpid());
  }();
  return folder;
}

// More pages than this are not looked at: a package may name thousands.
constexpr int kPagesLooked = 8;

}  // namespace

// Leaks of the libraries below, not of this code: Qt's fontconfig font
// engines drop the fallback patterns FcFontMatch gives them, and fontconfig
// keeps part of its configuration where nothing points to it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  const platform::Result loaded =
      engines::LibraryLoader::instance().load(engines::Library::Wren, QCoreApplication::applicationDirPath());
  if (!loaded) {
    fprintf(stderr, "libwren: %s\n", qPrintable(loaded.text()));
    abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = scratchFolder() + QStringLiteral("doc.folx");
  const QString work = scratchFolder() + QStringLiteral("work/");
  QDir(scratchFolder()).removeRecursively();
  QDir().mkpath(work);
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly)) abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  {
    package::FolxPackage folx(work);
    bool madeOnWindows = false;
    const int pages = folx.openPackage(input, madeOnWindows);
    for (int page = 0; page < std::min(pages, kPagesLooked); ++page) {
      pagemodel::PageObjects objects;
      folx.loadPageObjects(page, objects);
      for (const pagemodel::PageObject& object : objects)
        if (object.kind == pagemodel::PageObject::Kind::Picture) (void)QImage(object.picturePath);
    }
    folx.clearPackageFolder();
  }
  QDir(scratchFolder()).removeRecursively();
  return 0;
}
