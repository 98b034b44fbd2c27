// libosprey: PDF output for Quillmark. Pages over background PDFs (kept as
// vectors), with rich text (kept as text, fonts embedded) and pictures drawn
// over them; on Qt's QPdfWriter and qpdf.
//
// The C interface of engines/records.h, one output file at a time: pdfBegin;
// per page pdfAddPage and, when it succeeded, the drawing calls and
// pdfEndPage; finally pdfEnd. Paths are UTF-16, coordinates points from the
// page's top-left corner, a nonzero result means success. A call out of order
// fails and changes nothing. Page calls come from the export worker, drawing
// calls from the main thread while the worker waits. Every function catches
// everything.
#include "engines/records.h"
#include "libraries/osprey/FallbackFonts.h"
#include "libraries/osprey/PdfSession.h"

#include <QRect>
#include <QTextDocument>

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>

namespace {

using osprey::PdfSession;

QString pathArg(const char16_t* path) { return path ? QString::fromUtf16(path) : QString(); }

// An empty rectangle for edges that are reversed or too far apart.
QRect toQRect(const QmRect* rect) {
  if (!rect) return {};
  const int64_t width = int64_t(rect->right) - rect->left;
  const int64_t height = int64_t(rect->bottom) - rect->top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return {};
  return QRect(rect->left, rect->top, int(width), int(height));
}

int32_t result(bool ok) { return ok ? 1 : 0; }

// The open output, if any; every call holds the lock while it runs.
std::mutex& sessionMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unique_ptr<PdfSession>& session() {
  static std::unique_ptr<PdfSession> current;
  return current;
}

// Runs `body` on the open output under the lock, turning any exception into
// the failure result.
template <typename Body>
int32_t guarded(Body body) noexcept {
  try {
    std::lock_guard lock(sessionMutex());
    return result(body(session()));
  } catch (...) {
    return 0;
  }
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT int32_t pdfBegin(const char16_t* outputPath) {
  return guarded([&](std::unique_ptr<PdfSession>& current) {
    if (current) return false;  // one output at a time
    current = PdfSession::begin(pathArg(outputPath));
    return current != nullptr;
  });
}

QM_EXPORT int32_t pdfAddPage(const char16_t* backgroundPdf, const QmSize* size) {
  return guarded([&](std::unique_ptr<PdfSession>& current) {
    return current && size &&
           current->addPage(pathArg(backgroundPdf), QSize(size->width, size->height));
  });
}

QM_EXPORT int32_t pdfDrawText(QmEditWindow edit, const QmRect* rect, int32_t degrees,
                              const char16_t* const* fallbackFamilies, int32_t familyCount) {
  return guarded([&](std::unique_ptr<PdfSession>& current) {
    if (!current || !edit || !rect) return false;
    QStringList names;
    for (int32_t i = 0; fallbackFamilies && i < familyCount; ++i)
      names.append(pathArg(fallbackFamilies[i]));
    osprey::FallbackFonts fallback(names);
    return current->drawText(*static_cast<const QTextDocument*>(edit), toQRect(rect), degrees,
                             fallback);
  });
}

QM_EXPORT int32_t pdfDrawImage(const char16_t* jpegPath, const char16_t* maskPath,
                               const QmRect* rect) {
  return guarded([&](std::unique_ptr<PdfSession>& current) {
    return current && rect && current->drawImage(pathArg(jpegPath), pathArg(maskPath), toQRect(rect));
  });
}

QM_EXPORT int32_t pdfEndPage(void) {
  return guarded([](std::unique_ptr<PdfSession>& current) { return current && current->endPage(); });
}

QM_EXPORT int32_t pdfEnd(void) {
  return guarded([](std::unique_ptr<PdfSession>& current) {
    if (!current) return false;
    // The session goes whatever happens, taking its temporary files with it.
    std::unique_ptr<PdfSession> ending = std::move(current);
    return ending->end();
  });
}

}  // extern "C"
