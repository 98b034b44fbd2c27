// The process-wide table of the outside libraries' operations.
//
// At start-up each library is loaded from the executable's folder and its
// operations are resolved by name into slots indexed by their ordinal. A
// library that does not load leaves its slots empty; a caller whose operation
// is missing skips it, and the skip is reported through the table's reporter.
#pragma once

#include "engines/records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <type_traits>

namespace engines {

enum class Library { Wren, Finch, Osprey, Kestrel, Heron };
inline constexpr int kLibraryCount = 5;
inline constexpr int kMaxOrdinal = 25;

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

  // Loads Wren, Finch, Osprey and Kestrel from `folder`, in that order, and
  // calls the start-up operations of Wren and Finch. Returns the file names
  // of the libraries that did not load; their slots stay empty.
  // Main thread, before any worker exists.
  QStringList loadStartupLibraries(const QString& folder);

  // Loads one library. On failure the reason is stored in *error.
  bool load(Library library, const QString& folder, QString* error = nullptr);
  bool isLoaded(Library library) const;

  // Calls Wren's shutdown operation when present and unloads every library.
  void unloadAll();

  void* entry(Library library, int ordinal) const;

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
  };
  std::array<Slot, kLibraryCount> slots_{};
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

// The operations, by library and ordinal.
namespace kestrel {
inline constexpr Operation<EngineStartFn> engineStart{Library::Kestrel, 1};
inline constexpr Operation<EngineConvertFn> engineConvert{Library::Kestrel, 2};
inline constexpr Operation<EngineSetResolutionFn> engineSetResolution{Library::Kestrel, 4};
}  // namespace kestrel

namespace wren {
inline constexpr Operation<ImgStartupFn> imgStartup{Library::Wren, 1};
inline constexpr Operation<ImgRotateToPngFn> imgRotateToPng{Library::Wren, 2};
inline constexpr Operation<ImgScaleToPngFn> imgScaleToPng{Library::Wren, 4};
inline constexpr Operation<ImgShrinkInPlaceFn> imgShrinkInPlace{Library::Wren, 6};
inline constexpr Operation<ImgScaleInPlaceFn> imgScaleInPlace{Library::Wren, 7};
inline constexpr Operation<ImgAddMarginFn> imgAddMargin{Library::Wren, 8};
inline constexpr Operation<ImgBlankFn> imgBlank{Library::Wren, 9};
inline constexpr Operation<CanvasOpenFn> canvasOpen{Library::Wren, 11};
inline constexpr Operation<CanvasDrawImageFn> canvasDrawImage{Library::Wren, 12};
inline constexpr Operation<CanvasDrawTextFn> canvasDrawText{Library::Wren, 13};
inline constexpr Operation<CanvasSaveFn> canvasSave{Library::Wren, 16};
inline constexpr Operation<ImgToJpegFn> imgToJpeg{Library::Wren, 17};
inline constexpr Operation<ImgToPngFn> imgToPng{Library::Wren, 18};
inline constexpr Operation<ImgHasAlphaFn> imgHasAlpha{Library::Wren, 19};
inline constexpr Operation<ImgSplitAlphaFn> imgSplitAlpha{Library::Wren, 20};
inline constexpr Operation<ImgFormatExtFn> imgFormatExt{Library::Wren, 21};
inline constexpr Operation<ImgShutdownFn> imgShutdown{Library::Wren, 25};
}  // namespace wren

namespace finch {
inline constexpr Operation<ThumbStartupFn> thumbStartup{Library::Finch, 1};
inline constexpr Operation<SvgToPngFn> svgToPng{Library::Finch, 2};
inline constexpr Operation<SvgToPdfFn> svgToPdf{Library::Finch, 3};
}  // namespace finch

namespace osprey {
inline constexpr Operation<PdfBeginFn> pdfBegin{Library::Osprey, 1};
inline constexpr Operation<PdfAddPageFn> pdfAddPage{Library::Osprey, 2};
inline constexpr Operation<PdfDrawTextFn> pdfDrawText{Library::Osprey, 3};
inline constexpr Operation<PdfDrawImageFn> pdfDrawImage{Library::Osprey, 4};
inline constexpr Operation<PdfEndPageFn> pdfEndPage{Library::Osprey, 7};
inline constexpr Operation<PdfEndFn> pdfEnd{Library::Osprey, 8};
}  // namespace osprey

namespace heron {
inline constexpr Operation<OfficeConvertFn> officeConvert{Library::Heron, 1};
inline constexpr Operation<OfficeFinishFn> officeFinish{Library::Heron, 2};
}  // namespace heron

}  // namespace engines
