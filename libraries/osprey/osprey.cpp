// libosprey: PDF output for Quillmark. Pages over background PDFs (kept as
// vectors), with rich text (kept as text, fonts embedded) and pictures drawn
// over them; on Qt's QPdfWriter and qpdf.
//
// The C interface of engines/records.h: pdfBegin makes an output; per page
// pdfAddPage and, when it succeeded, the drawing calls and pdfEndPage;
// finally pdfEnd, which frees it. Outputs are independent of each other, each
// used by one thread at a time. Paths are UTF-16, coordinates points from the
// page's top-left corner, a nonzero result means success. A call out of order
// fails and changes nothing. Every function catches everything.
#include "engines/records.h"
#include "libraries/osprey/FallbackFonts.h"
#include "libraries/osprey/PdfSession.h"

#include <QRect>
#include <QTextDocument>

#include <cstdint>
#include <memory>

// The handle the application holds is the session itself.
struct QmPdfOutput {
  std::unique_ptr<osprey::PdfSession> session;
};

namespace {

QString pathArg(const char16_t* path) { return path ? QString::fromUtf16(path) : QString(); }

// An empty rectangle for edges that are reversed or too far apart.
QRect toQRect(const QmRect* rect) {
  if (!rect) return {};
  const int64_t width = int64_t(rect->right) - rect->left;
  const int64_t height = int64_t(rect->bottom) - rect->top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return {};
  return QRect(rect->left, rect->top, int(width), int(height));
}

// Runs `body` on the output's session, turning a missing output and any
// exception into the failure result.
template <typename Body>
int32_t guarded(QmPdfOutput* pdf, Body body) noexcept {
  try {
    return pdf && pdf->session && body(*pdf->session) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT QmPdfOutput* pdfBegin(const char16_t* outputPath) {
  try {
    auto session = osprey::PdfSession::begin(pathArg(outputPath));
    return session ? new QmPdfOutput{std::move(session)} : nullptr;
  } catch (...) {
    return nullptr;
  }
}

QM_EXPORT int32_t pdfAddPage(QmPdfOutput* pdf, const char16_t* backgroundPdf, const QmSize* size) {
  return guarded(pdf, [&](osprey::PdfSession& session) {
    return size && session.addPage(pathArg(backgroundPdf), QSize(size->width, size->height));
  });
}

QM_EXPORT int32_t pdfDrawText(QmPdfOutput* pdf, QmEditWindow edit, const QmRect* rect, int32_t degrees,
                              const char16_t* const* fallbackFamilies, int32_t familyCount) {
  return guarded(pdf, [&](osprey::PdfSession& session) {
    if (!edit || !rect) return false;
    QStringList names;
    for (int32_t i = 0; fallbackFamilies && i < familyCount; ++i) names.append(pathArg(fallbackFamilies[i]));
    osprey::FallbackFonts fallback(names);
    return session.drawText(*static_cast<const QTextDocument*>(edit), toQRect(rect), degrees, fallback);
  });
}

QM_EXPORT int32_t pdfDrawImage(QmPdfOutput* pdf, const char16_t* jpegPath, const char16_t* maskPath,
                               const QmRect* rect) {
  return guarded(pdf, [&](osprey::PdfSession& session) {
    return rect && session.drawImage(pathArg(jpegPath), pathArg(maskPath), toQRect(rect));
  });
}

QM_EXPORT int32_t pdfEndPage(QmPdfOutput* pdf) {
  return guarded(pdf, [](osprey::PdfSession& session) { return session.endPage(); });
}

QM_EXPORT int32_t pdfEnd(QmPdfOutput* pdf) {
  // The output goes whatever happens, taking its temporary files with it.
  const std::unique_ptr<QmPdfOutput> ending(pdf);
  return guarded(pdf, [](osprey::PdfSession& session) { return session.end(); });
}

}  // extern "C"
