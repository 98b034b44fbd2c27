#include "engines/EntryTable.h"

#include <QDir>
#include <QTextStream>

#include <dlfcn.h>

namespace engines {
namespace {

const char* const kFileNames[kLibraryCount] = {"libwren.so", "libfinch.so", "libosprey.so",
                                               "libkestrel.so", "libheron.so"};

using NameTable = std::array<std::array<const char*, kMaxOrdinal + 1>, kLibraryCount>;

// Operation names by library and ordinal; nullptr where the ordinal is not used.
const NameTable& names() {
  static const NameTable table = [] {
    NameTable t{};
#define QUILLMARK_NAME_OPERATION(library, space, ordinal, name, Fn) \
  t[static_cast<int>(Library::library)][ordinal] = #name;
    QUILLMARK_ENGINE_OPERATIONS(QUILLMARK_NAME_OPERATION)
#undef QUILLMARK_NAME_OPERATION
    return t;
  }();
  return table;
}

}  // namespace

QString libraryFileName(Library library) {
  return QString::fromLatin1(kFileNames[static_cast<int>(library)]);
}

const char* operationName(Library library, int ordinal) {
  if (ordinal < 0 || ordinal > kMaxOrdinal) return nullptr;
  return names()[static_cast<int>(library)][ordinal];
}

EntryTable::EntryTable() {
  reporter_ = [](const QString& message) { QTextStream(stderr) << message << Qt::endl; };
}

EntryTable& EntryTable::instance() {
  static EntryTable table;
  return table;
}

platform::Result EntryTable::load(Library library, const QString& folder) {
  Slot& slot = slots_[static_cast<int>(library)];
  if (slot.handle) return {};

  const QString path = QDir(folder).filePath(libraryFileName(library));
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return platform::Result::failure(platform::Failure::LibraryMissing, QString::fromLocal8Bit(dlerror()));
  auto version = reinterpret_cast<QmInterfaceVersionFn>(dlsym(handle, "quillmarkInterfaceVersion"));
  if (!version || version() != QUILLMARK_INTERFACE_VERSION) {
    dlclose(handle);
    return platform::Result::failure(platform::Failure::LibraryMissing,
                                     QStringLiteral("%1: interface version does not match").arg(path));
  }
  slot.handle = handle;
  for (int ordinal = 1; ordinal <= kMaxOrdinal; ++ordinal) {
    if (const char* name = operationName(library, ordinal)) slot.entries[ordinal] = dlsym(handle, name);
  }
  return {};
}

QStringList EntryTable::loadStartupLibraries(const QString& folder) {
  QStringList failed;
  for (Library library : {Library::Wren, Library::Finch, Library::Osprey, Library::Kestrel}) {
    if (!load(library, folder)) failed << libraryFileName(library);
  }
  // Initialisation entries run once, right after loading, when present.
  if (entry(Library::Wren, wren::imgStartup.ordinal)) call(wren::imgStartup);
  if (entry(Library::Finch, finch::thumbStartup.ordinal)) call(finch::thumbStartup);
  return failed;
}

bool EntryTable::isLoaded(Library library) const {
  return slots_[static_cast<int>(library)].handle != nullptr;
}

void EntryTable::unloadAll() {
  if (entry(Library::Wren, wren::imgShutdown.ordinal)) call(wren::imgShutdown);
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
