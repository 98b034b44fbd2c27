/*
 * Opens the outside libraries with dlopen and resolves their operations by name into per-library
 * slots, from which entry() hands out addresses by ordinal. Kestrel is loaded by
 * loadStartupLibraries(), which also records the folder; the on-demand libraries are loaded by
 * settle() when entry() or ensureLoaded() first needs them. The mutex guards loading, while the
 * atomic `settled` flag lets later lookups skip it. loadStartupLibraries() therefore has to come
 * before the first on-demand use, and unloadAll() returns the table to its unloaded state.
 */
#include "engines/EntryTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <dlfcn.h>

#include <algorithm>
#include <iterator>

namespace engines {
namespace {

// Indexed by the value of Library, so the order has to follow the enum.
const char* const kFileNames[kLibraryCount] = {"libwren.so", "libfinch.so", "libosprey.so",
                                               "libkestrel.so", "libheron.so"};

using NameTable = std::array<std::array<const char*, kMaxOrdinal + 1>, kLibraryCount>;

// Operation names by library and ordinal; nullptr where the ordinal is not used.
const NameTable& names() {
  // Filled once, on the first call, from the same operation list that declares the typed
  // operations, so names and ordinals cannot drift apart. The Kestrel entry with ordinal 2, for
  // example, becomes t[3][2] = "engineConvert".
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
  // kMaxOrdinal itself is valid, because each row has kMaxOrdinal + 1 entries; entry 0 stays
  // unused since the ordinals start at 1.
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
  const std::lock_guard lock(mutex_);
  platform::Result loaded = loadLocked(library, folder);
  // The release store pairs with the acquire load in ensureLoaded(): a thread that sees the flag
  // also sees the handle and entries. A failed load leaves the flag unset, so a later load() can
  // still succeed.
  if (loaded) slots_[static_cast<int>(library)].settled.store(true, std::memory_order_release);
  return loaded;
}

platform::Result EntryTable::loadLocked(Library library, const QString& folder) {
  Slot& slot = slots_[static_cast<int>(library)];
  // A library already loaded counts as success, whatever folder is given now.
  if (slot.handle) return {};

  const QString path = QDir(folder).filePath(libraryFileName(library));
  // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
  // keeps the library's symbols from resolving references in libraries loaded later.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return platform::Result::failure(platform::Failure::LibraryMissing, QString::fromLocal8Bit(dlerror()));
  auto version = reinterpret_cast<QmInterfaceVersionFn>(dlsym(handle, "quillmarkInterfaceVersion"));
  // The version is checked before the slot is touched, so a refused library leaves no addresses
  // behind.
  if (!version || version() != QUILLMARK_INTERFACE_VERSION) {
    dlclose(handle);
    return platform::Result::failure(platform::Failure::LibraryMissing,
                                     QStringLiteral("%1: interface version does not match").arg(path));
  }
  slot.handle = handle;
  for (int ordinal = 1; ordinal <= kMaxOrdinal; ++ordinal) {
    // Unused ordinals, such as Kestrel's 3, have no name and are passed over. An operation the
    // library does not export stays null, and call() then reports it as skipped without failing
    // the load.
    if (const char* name = operationName(library, ordinal)) slot.entries[ordinal] = dlsym(handle, name);
  }
  return {};
}

namespace {

// The libraries loaded when first needed, each with its start-up operation.
struct OnDemand {
  Library library;
  // 0 means that there is no operation to run after loading.
  int startupOrdinal;
};
constexpr OnDemand kOnDemand[] = {{Library::Wren, wren::imgStartup.ordinal},
                                  {Library::Finch, finch::thumbStartup.ordinal},
                                  {Library::Osprey, 0}};

}  // namespace

QStringList EntryTable::loadStartupLibraries(const QString& folder) {
  QStringList failed;
  for (const OnDemand& lazy : kOnDemand)
    if (!QFileInfo(QDir(folder).filePath(libraryFileName(lazy.library))).isFile())
      failed << libraryFileName(lazy.library);
  // load() takes the mutex itself, and std::mutex is not recursive, so the lock below may only be
  // taken afterwards.
  if (!load(Library::Kestrel, folder)) failed << libraryFileName(Library::Kestrel);
  const std::lock_guard lock(mutex_);
  onDemandFolder_ = folder;
  return failed;
}

// The start-up operation is called straight from the slot, not through call(): the slot is not
// settled yet, so call() would come back here and lock the mutex a second time.
void EntryTable::settle(Library library) {
  const std::lock_guard lock(mutex_);
  Slot& slot = slots_[static_cast<int>(library)];
  // Another thread may have settled the slot while this one waited for the mutex. Relaxed order is
  // enough here because the mutex already orders the accesses.
  if (slot.settled.load(std::memory_order_relaxed)) return;
  const OnDemand* lazy = std::find_if(std::begin(kOnDemand), std::end(kOnDemand),
                                      [library](const OnDemand& d) { return d.library == library; });
  // Only a library of the start-up folder is loaded on demand; any other
  // stays as load() left it.
  if (lazy == std::end(kOnDemand) || onDemandFolder_.isEmpty()) return;
  // A library that is not there was named at start-up; one that is there
  // but does not load is named now.
  if (QFileInfo(QDir(onDemandFolder_).filePath(libraryFileName(library))).isFile()) {
    // A failure is settled too, so loading is tried and reported once, not on every lookup.
    if (const platform::Result loaded = loadLocked(library, onDemandFolder_); !loaded) {
      if (reporter_) reporter_(QStringLiteral("%1 did not load: %2").arg(libraryFileName(library), loaded.text()));
    } else if (lazy->startupOrdinal > 0) {
      // Initialisation entries run once, right after loading, when present.
      if (auto startup = reinterpret_cast<void (*)()>(slot.entries[lazy->startupOrdinal])) startup();
    }
  }
  // Others see the slot only now, complete.
  slot.settled.store(true, std::memory_order_release);
}

bool EntryTable::isLoaded(Library library) const {
  return slots_[static_cast<int>(library)].handle != nullptr;
}

void EntryTable::unloadAll() {
  // isLoaded() is asked first because call() would otherwise load Wren merely to shut it down.
  if (isLoaded(Library::Wren)) call(wren::imgShutdown);
  const std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) {
    if (slot.handle) dlclose(slot.handle);
    slot.handle = nullptr;
    slot.entries.fill(nullptr);
    slot.settled.store(false, std::memory_order_release);
  }
  onDemandFolder_.clear();
}

bool EntryTable::ensureLoaded(Library library) {
  if (!slots_[static_cast<int>(library)].settled.load(std::memory_order_acquire)) settle(library);
  return isLoaded(library);
}

void* EntryTable::entry(Library library, int ordinal) {
  if (ordinal < 0 || ordinal > kMaxOrdinal) return nullptr;
  ensureLoaded(library);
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
