/*
 * Loads the outside libraries and hands out the one interface object that each library's factory
 * returns. A typed accessor such as pdfLibrary() goes through interfaceOf() to object(), which
 * loads an on-demand library on first use and reports a missing one. The mutex guards loading, and
 * the atomic `settled` flag lets later requests pass without it. loadStartupLibraries() has to run
 * before the first on-demand request, because it sets the folder those libraries come from.
 */
#include "engines/LibraryLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <dlfcn.h>

namespace engines {
namespace {

struct LibraryFacts {
  const char* file;     // the shared library
  const char* factory;  // its factory function
  const char* job;      // what a skipped use would have done
  bool onDemand;        // loaded when first needed
};

// By Library.
constexpr LibraryFacts kFacts[kLibraryCount] = {
    {"libwren.so", "quillmarkPictureLibrary", "pictures", true},
    {"libfinch.so", "quillmarkPageRenderer", "page rendering", true},
    {"libosprey.so", "quillmarkPdfLibrary", "PDF output", true},
    {"libkestrel.so", "quillmarkDocumentEngine", "the document engine", false},
    {"libheron.so", "quillmarkOfficeLibrary", "the Office export", false},
};

const LibraryFacts& facts(Library library) { return kFacts[static_cast<int>(library)]; }

// Calls a library's factory with the type it was declared with.
template <typename Interface>
void* make(void* factory) {
  // dlsym gives an untyped address, so the factory's real signature is restored here. The
  // Interface pointer then becomes a void* so that all libraries fit one table.
  return reinterpret_cast<Interface* (*)(int)>(factory)(QUILLMARK_INTERFACE_VERSION);
}
using Maker = void* (*)(void* factory);
// By Library.
constexpr Maker kMakers[kLibraryCount] = {&make<PictureLibrary>, &make<PageRenderer>, &make<PdfLibrary>,
                                          &make<DocumentEngine>, &make<OfficeLibrary>};

// The void* has to be cast back to exactly the type that make() converted it from. An accessor at
// the end of the file must therefore name the same interface for its library as kMakers does.
template <typename Interface>
Interface* interfaceOf(Library library) {
  return static_cast<Interface*>(LibraryLoader::instance().object(library));
}

}  // namespace

QString libraryFileName(Library library) { return QString::fromLatin1(facts(library).file); }

LibraryLoader::LibraryLoader() {
  reporter_ = [](const QString& message) { QTextStream(stderr) << message << Qt::endl; };
}

LibraryLoader& LibraryLoader::instance() {
  static LibraryLoader loader;
  return loader;
}

platform::Result LibraryLoader::load(Library library, const QString& folder) {
  const std::lock_guard lock(mutex_);
  platform::Result loaded = loadLocked(library, folder);
  // Set only on success, so a library whose load failed can be loaded by a later call. The release
  // order publishes the handle and object together with the flag.
  if (loaded) slots_[static_cast<int>(library)].settled.store(true, std::memory_order_release);
  return loaded;
}

platform::Result LibraryLoader::loadLocked(Library library, const QString& folder) {
  Slot& slot = slots_[static_cast<int>(library)];
  // Loading twice is harmless: the second call succeeds without opening the file or asking the
  // factory again.
  if (slot.handle) return {};

  const QString path = QDir(folder).filePath(libraryFileName(library));
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return platform::Result::failure(platform::Failure::LibraryMissing, QString::fromLocal8Bit(dlerror()));
  void* factory = dlsym(handle, facts(library).factory);
  // A null object has two causes, told apart in the message below: the factory is not exported, or
  // it refused the interface version.
  void* object = factory ? kMakers[static_cast<int>(library)](factory) : nullptr;
  if (!object) {
    dlclose(handle);
    return platform::Result::failure(
        platform::Failure::LibraryMissing,
        factory ? QStringLiteral("%1: interface version does not match").arg(path)
                : QStringLiteral("%1: %2 is missing").arg(path, QString::fromLatin1(facts(library).factory)));
  }
  // The slot is written only after every check has passed, so a non-null handle always comes with
  // a non-null object.
  slot.handle = handle;
  slot.object = object;
  return {};
}

QStringList LibraryLoader::loadStartupLibraries(const QString& folder) {
  QStringList failed;
  // On-demand libraries are only looked for, not opened, so one that exists but cannot be loaded
  // is not in the returned list. Heron is neither on demand nor loaded here, and so is never
  // named.
  for (int i = 0; i < kLibraryCount; ++i) {
    const auto library = static_cast<Library>(i);
    if (facts(library).onDemand && !QFileInfo(QDir(folder).filePath(libraryFileName(library))).isFile())
      failed << libraryFileName(library);
  }
  // This runs before the lock below because load() takes the mutex itself.
  if (!load(Library::Kestrel, folder)) failed << libraryFileName(Library::Kestrel);
  const std::lock_guard lock(mutex_);
  onDemandFolder_ = folder;
  return failed;
}

void LibraryLoader::settle(Library library) {
  const std::lock_guard lock(mutex_);
  Slot& slot = slots_[static_cast<int>(library)];
  // Checked again under the mutex, since another thread may have finished loading between the test
  // in ensureLoaded() and this point.
  if (slot.settled.load(std::memory_order_relaxed)) return;
  // Only a library of the start-up folder is loaded on demand; any other
  // stays as load() left it.
  if (!facts(library).onDemand || onDemandFolder_.isEmpty()) return;
  // A library that is not there was named at start-up; one that is there
  // but does not load is named now.
  if (QFileInfo(QDir(onDemandFolder_).filePath(libraryFileName(library))).isFile()) {
    // A failed attempt still ends with the slot settled, so the reason is reported once and the
    // load is not tried again until unloadAll() clears the flag.
    if (const platform::Result loaded = loadLocked(library, onDemandFolder_); !loaded && reporter_)
      reporter_(QStringLiteral("%1 did not load: %2").arg(libraryFileName(library), loaded.text()));
  }
  // Others see the slot only now, complete.
  slot.settled.store(true, std::memory_order_release);
}

bool LibraryLoader::isLoaded(Library library) const {
  return slots_[static_cast<int>(library)].handle != nullptr;
}

// Interface pointers handed out earlier are dangling after this, so callers must have stopped
// using them. Clearing the flags lets the libraries load again after the next
// loadStartupLibraries().
void LibraryLoader::unloadAll() {
  const std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) {
    if (slot.handle) dlclose(slot.handle);
    slot.handle = nullptr;
    slot.object = nullptr;
    slot.settled.store(false, std::memory_order_release);
  }
  onDemandFolder_.clear();
}

bool LibraryLoader::ensureLoaded(Library library) {
  // The acquire load pairs with the release stores, so once the flag is seen the slot can be read
  // without the mutex.
  if (!slots_[static_cast<int>(library)].settled.load(std::memory_order_acquire)) settle(library);
  return isLoaded(library);
}

void* LibraryLoader::object(Library library) {
  ensureLoaded(library);
  void* object = slots_[static_cast<int>(library)].object;
  // Reported on every request that finds no object, unlike the load failure in settle().
  if (!object) reportMissing(library);
  return object;
}

// An empty reporter silences the messages, as each use tests it first. It is assigned without the
// mutex, so it has to be set before other threads can report.
void LibraryLoader::setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

void LibraryLoader::reportMissing(Library library) const {
  if (reporter_)
    reporter_(QStringLiteral("%1 is not available: %2 skipped")
                  .arg(libraryFileName(library), QString::fromLatin1(facts(library).job)));
}

// Null when the library is not available, so callers have to test the result before using it.
DocumentEngine* documentEngine() { return interfaceOf<DocumentEngine>(Library::Kestrel); }
PictureLibrary* pictureLibrary() { return interfaceOf<PictureLibrary>(Library::Wren); }
PageRenderer* pageRenderer() { return interfaceOf<PageRenderer>(Library::Finch); }
PdfLibrary* pdfLibrary() { return interfaceOf<PdfLibrary>(Library::Osprey); }
OfficeLibrary* officeLibrary() { return interfaceOf<OfficeLibrary>(Library::Heron); }

}  // namespace engines
