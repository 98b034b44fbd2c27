// The outside libraries, loaded from the program's library folder
// (platform::libraryFolder(): beside the executable in the build tree,
// libexec/quillmark/ when installed), each handing back its interface object.
//
// The document engine is loaded at start-up; the picture, page and PDF
// libraries when first needed, so a run pays only for the libraries it uses;
// the Office library when an export asks for it. A library that is missing
// is named at start-up, one that is there but does not load when it is
// first needed; a caller that finds no interface skips its work, and the
// skip is reported through the loader's reporter.
#pragma once

#include "engines/DocumentEngine.h"
#include "engines/OfficeLibrary.h"
#include "engines/PageRenderer.h"
#include "engines/PdfLibrary.h"
#include "engines/PictureLibrary.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

namespace engines {

enum class Library { Wren, Finch, Osprey, Kestrel, Heron };
inline constexpr int kLibraryCount = 5;

// "libkestrel.so" and so on: the file the loader looks for.
QString libraryFileName(Library library);

class LibraryLoader {
 public:
  static LibraryLoader& instance();

  // Loads Kestrel from `folder` and makes it the folder that Wren, Finch
  // and Osprey are loaded from when first needed. Returns the file names of
  // those of the four that are not there or, for Kestrel, did not load.
  // Main thread, before any worker exists.
  QStringList loadStartupLibraries(const QString& folder);

  // Loads one library from `folder` and takes its interface object; a
  // library already loaded stays as it is.
  platform::Result load(Library library, const QString& folder);
  bool isLoaded(Library library) const;
  // Loads an on-demand library now, as its first use would; any thread.
  // Whether the library is loaded.
  bool ensureLoaded(Library library);

  // Unloads every library; none is loaded on demand until the next
  // loadStartupLibraries. No object a library made may be alive.
  void unloadAll();

  // The library's interface object, or null; the first look into a library
  // that is loaded on demand loads it. Any thread.
  void* object(Library library);

  // Receives a line for each use skipped because its library is missing.
  // The default writes to standard error.
  using Reporter = std::function<void(const QString& message)>;
  void setReporter(Reporter reporter);
  void reportMissing(Library library) const;

 private:
  LibraryLoader();
  struct Slot {
    void* handle = nullptr;
    void* object = nullptr;
    // Set once the slot is final: loaded, or not to be loaded (again).
    std::atomic<bool> settled{false};
  };
  // Loads an on-demand library on its first use (under the mutex).
  void settle(Library library);
  platform::Result loadLocked(Library library, const QString& folder);

  std::array<Slot, kLibraryCount> slots_{};
  QString onDemandFolder_;  // empty: nothing is loaded on demand
  std::mutex mutex_;
  Reporter reporter_;
};

// Each library's interface, or null when it is not there (the skip is
// reported). Any thread.
DocumentEngine* documentEngine();
PictureLibrary* pictureLibrary();
PageRenderer* pageRenderer();
PdfLibrary* pdfLibrary();
OfficeLibrary* officeLibrary();

}  // namespace engines
