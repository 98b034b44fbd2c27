// The process-wide table of the outside libraries' operations.
//
// Each library is loaded from the program's library folder
// (platform::libraryFolder(): beside the executable in the build tree,
// libexec/quillmark/ when installed) and its operations are resolved by name into
// slots indexed by their ordinal. The document engine is loaded at start-up;
// the picture, page and PDF libraries when one of their operations is first
// needed, so that a run pays only for the libraries it uses. A library that
// does not load leaves its slots empty; a caller whose operation is missing
// skips it, and the skip is reported through the table's reporter.
#pragma once

#include "engines/records.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>

namespace engines {

enum class Library { Wren, Finch, Osprey, Kestrel, Heron };
inline constexpr int kLibraryCount = 5;
inline constexpr int kMaxOrdinal = 28;

// Every operation of the outside libraries, written once:
// X(library, namespace, ordinal, exported name, C signature).
#define QUILLMARK_ENGINE_OPERATIONS(X)                            \
  X(Kestrel, kestrel, 1, engineStart, EngineStartFn)              \
  X(Kestrel, kestrel, 2, engineConvert, EngineConvertFn)          \
  X(Kestrel, kestrel, 4, engineSetResolution, EngineSetResolutionFn) \
  X(Wren, wren, 1, imgStartup, ImgStartupFn)                      \
  X(Wren, wren, 2, imgRotateToPng, ImgRotateToPngFn)              \
  X(Wren, wren, 4, imgScaleToPng, ImgScaleToPngFn)                \
  X(Wren, wren, 6, imgShrinkInPlace, ImgShrinkInPlaceFn)          \
  X(Wren, wren, 7, imgScaleInPlace, ImgScaleInPlaceFn)            \
  X(Wren, wren, 8, imgAddMargin, ImgAddMarginFn)                  \
  X(Wren, wren, 9, imgBlank, ImgBlankFn)                          \
  X(Wren, wren, 11, canvasOpen, CanvasOpenFn)                     \
  X(Wren, wren, 12, canvasDrawImage, CanvasDrawImageFn)           \
  X(Wren, wren, 13, canvasDrawText, CanvasDrawTextFn)             \
  X(Wren, wren, 16, canvasSave, CanvasSaveFn)                     \
  X(Wren, wren, 17, imgToJpeg, ImgToJpegFn)                       \
  X(Wren, wren, 18, imgToPng, ImgToPngFn)                         \
  X(Wren, wren, 19, imgHasAlpha, ImgHasAlphaFn)                   \
  X(Wren, wren, 20, imgSplitAlpha, ImgSplitAlphaFn)               \
  X(Wren, wren, 21, imgFormatExt, ImgFormatExtFn)                 \
  X(Wren, wren, 25, imgShutdown, ImgShutdownFn)                   \
  X(Wren, wren, 26, imgScaleToPixels, ImgScaleToPixelsFn)         \
  X(Wren, wren, 27, imgAddMarginToPixels, ImgAddMarginToPixelsFn) \
  X(Wren, wren, 28, imgPictureSize, ImgPictureSizeFn)             \
  X(Finch, finch, 1, thumbStartup, ThumbStartupFn)                \
  X(Finch, finch, 2, svgToPng, SvgToPngFn)                        \
  X(Finch, finch, 3, svgToPdf, SvgToPdfFn)                        \
  X(Finch, finch, 4, svgToPixels, SvgToPixelsFn)                  \
  X(Finch, finch, 5, pdfPageToPixels, PdfPageToPixelsFn)          \
  X(Osprey, osprey, 1, pdfBegin, PdfBeginFn)                      \
  X(Osprey, osprey, 2, pdfAddPage, PdfAddPageFn)                  \
  X(Osprey, osprey, 3, pdfDrawText, PdfDrawTextFn)                \
  X(Osprey, osprey, 4, pdfDrawImage, PdfDrawImageFn)              \
  X(Osprey, osprey, 7, pdfEndPage, PdfEndPageFn)                  \
  X(Osprey, osprey, 8, pdfEnd, PdfEndFn)                          \
  X(Heron, heron, 1, officeConvert, OfficeConvertFn)              \
  X(Heron, heron, 2, officeFinish, OfficeFinishFn)

// "libkestrel.so" and so on: the file the loader looks for.
QString libraryFileName(Library library);
// The operation's exported name, or nullptr for an ordinal that is not used.
const char* operationName(Library library, int ordinal);

// One operation of one library, with its C signature.
template <typename Fn>
struct Operation {
  Library library;
  int ordinal;
};

class EntryTable {
 public:
  static EntryTable& instance();

  // Loads Kestrel from `folder` and makes it the folder that Wren, Finch
  // and Osprey are loaded from when first needed (then their start-up
  // operation runs). Returns the file names of those of the four that are
  // not there or, for Kestrel, did not load; their slots stay empty.
  // Main thread, before any worker exists.
  QStringList loadStartupLibraries(const QString& folder);

  // Loads one library and resolves its operations.
  platform::Result load(Library library, const QString& folder);
  bool isLoaded(Library library) const;
  // Loads an on-demand library now, as its first use would; any thread.
  // Whether the library is loaded.
  bool ensureLoaded(Library library);

  // Calls Wren's shutdown operation when it was loaded and unloads every
  // library; none is loaded on demand until the next loadStartupLibraries.
  // No worker may be using the table.
  void unloadAll();

  // The operation's address, or null. The first look into a library that is
  // loaded on demand loads it; any thread.
  void* entry(Library library, int ordinal);

  // Receives a line for each operation skipped because it is missing.
  // The default writes to standard error.
  using Reporter = std::function<void(const QString& message)>;
  void setReporter(Reporter reporter);
  void reportMissing(Library library, int ordinal) const;

 private:
  EntryTable();
  struct Slot {
    void* handle = nullptr;
    std::array<void*, kMaxOrdinal + 1> entries{};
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

// Calls `op` when it resolved; otherwise reports it and returns nothing.
// For operations without a result, returns whether the call took place.
template <typename Fn, typename... Args>
auto call(Operation<Fn> op, Args&&... args) {
  using R = std::invoke_result_t<Fn, Args...>;
  auto fn = reinterpret_cast<Fn>(EntryTable::instance().entry(op.library, op.ordinal));
  if constexpr (std::is_void_v<R>) {
    if (!fn) {
      EntryTable::instance().reportMissing(op.library, op.ordinal);
      return false;
    }
    fn(std::forward<Args>(args)...);
    return true;
  } else {
    if (!fn) {
      EntryTable::instance().reportMissing(op.library, op.ordinal);
      return std::optional<R>{};
    }
    return std::optional<R>{fn(std::forward<Args>(args)...)};
  }
}

// The operations, by library: engines::wren::imgToPng and so on.
#define QUILLMARK_DECLARE_OPERATION(library, space, ordinal, name, Fn) \
  namespace space {                                                  \
  inline constexpr Operation<Fn> name{Library::library, ordinal};    \
  }
QUILLMARK_ENGINE_OPERATIONS(QUILLMARK_DECLARE_OPERATION)
#undef QUILLMARK_DECLARE_OPERATION

}  // namespace engines
