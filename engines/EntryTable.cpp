#include "engines/EntryTable.h"

#include <QDir>
#include <QTextStream>

#include <dlfcn.h>

namespace engines {
namespace {

struct LibraryInfo {
  const char* fileName;
  // Operation names by ordinal; nullptr where the ordinal is not used.
  std::array<const char*, kMaxOrdinal + 1> names;
};

const std::array<LibraryInfo, kLibraryCount>& libraries() {
  static const std::array<LibraryInfo, kLibraryCount> table = {{
      {"libwren.so",
       {nullptr, "imgStartup", "imgRotateToPng", nullptr, "imgScaleToPng", nullptr,
        "imgShrinkInPlace", "imgScaleInPlace", "imgAddMargin", "imgBlank", nullptr, "canvasOpen",
        "canvasDrawImage", "canvasDrawText", nullptr, nullptr, "canvasSave", "imgToJpeg",
        "imgToPng", "imgHasAlpha", "imgSplitAlpha", "imgFormatExt", nullptr, nullptr, nullptr,
        "imgShutdown"}},
      {"libfinch.so", {nullptr, "thumbStartup", "svgToPng", "svgToPdf"}},
      {"libosprey.so",
       {nullptr, "pdfBegin", "pdfAddPage", "pdfDrawText", "pdfDrawImage", nullptr, nullptr,
        "pdfEndPage", "pdfEnd"}},
      {"libkestrel.so", {nullptr, "engineStart", "engineConvert", nullptr, "engineSetResolution"}},
      {"libheron.so", {nullptr, "officeConvert", "officeFinish"}},
  }};
  return table;
}

const LibraryInfo& info(Library library) { return libraries()[static_cast<int>(library)]; }

}  // namespace

QString libraryFileName(Library library) { return QString::fromLatin1(info(library).fileName); }

const char* operationName(Library library, int ordinal) {
  if (ordinal < 0 || ordinal > kMaxOrdinal) return nullptr;
  return info(library).names[ordinal];
}

EntryTable::EntryTable() {
  reporter_ = [](const QString& message) { QTextStream(stderr) << message << Qt::endl; };
}

EntryTable& EntryTable::instance() {
  static EntryTable table;
  return table;
}

bool EntryTable::load(Library library, const QString& folder, QString* error) {
  Slot& slot = slots_[static_cast<int>(library)];
  if (slot.handle) return true;

  const QString path = QDir(folder).filePath(libraryFileName(library));
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = QString::fromLocal8Bit(dlerror());
    return false;
  }
  auto version = reinterpret_cast<QmInterfaceVersionFn>(dlsym(handle, "quillmarkInterfaceVersion"));
  if (!version || version() != QUILLMARK_INTERFACE_VERSION) {
    if (error) *error = QStringLiteral("%1: interface version does not match").arg(path);
    dlclose(handle);
    return false;
  }
  slot.handle = handle;
  for (int ordinal = 1; ordinal <= kMaxOrdinal; ++ordinal) {
    if (const char* name = info(library).names[ordinal]) slot.entries[ordinal] = dlsym(handle, name);
  }
  return true;
}

QStringList EntryTable::loadStartupLibraries(const QString& folder) {
  QStringList failed;
  for (Library library : {Library::Wren, Library::Finch, Library::Osprey, Library::Kestrel}) {
    if (!load(library, folder)) failed << libraryFileName(library);
  }
  // Initialisation entries run once, right after loading, when present.
  if (auto start = reinterpret_cast<ImgStartupFn>(entry(Library::Wren, 1))) start();
  if (auto start = reinterpret_cast<ThumbStartupFn>(entry(Library::Finch, 1))) start();
  return failed;
}

bool EntryTable::isLoaded(Library library) const {
  return slots_[static_cast<int>(library)].handle != nullptr;
}

void EntryTable::unloadAll() {
  if (auto stop = reinterpret_cast<ImgShutdownFn>(entry(Library::Wren, 25))) stop();
  for (Slot& slot : slots_) {
    if (slot.handle) dlclose(slot.handle);
    slot = Slot{};
  }
}

void* EntryTable::entry(Library library, int ordinal) const {
  if (ordinal < 0 || ordinal > kMaxOrdinal) return nullptr;
  return slots_[static_cast<int>(library)].entries[ordinal];
}

void EntryTable::setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

void EntryTable::reportMissing(Library library, int ordinal) const {
  const char* name = operationName(library, ordinal);
  const QString message =
      QStringLiteral("%1 is not available: %2 skipped")
          .arg(libraryFileName(library),
               name ? QString::fromLatin1(name) : QStringLiteral("ordinal %1").arg(ordinal));
  if (reporter_) reporter_(message);
}

}  // namespace engines
