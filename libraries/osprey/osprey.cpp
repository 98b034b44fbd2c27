// libosprey: the PDF library of engines/PdfLibrary.h. Pages over background
// PDFs (kept as vectors), with rich text (kept as text, fonts embedded) and
// pictures drawn over them; on Qt's QPdfWriter and qpdf.
//
// Each output is a session of its own, independent of the others. A call out
// of order fails and changes nothing. Every operation catches everything.
#include "engines/PdfLibrary.h"
#include "libraries/osprey/FallbackFonts.h"
#include "libraries/osprey/PdfSession.h"

#include <QTextDocument>
#include <QThread>

#include <climits>
#include <memory>

namespace {

using platform::Failure;
using platform::Result;

Result failed(const QString& what) { return Result::failure(Failure::Write, what); }

// A box with edges in order whose sides fit an int (QRect's own width
// overflows for edges far apart).
bool validBox(const QRect& box) {
  const qint64 width = qint64(box.right()) - box.left() + 1;
  const qint64 height = qint64(box.bottom()) - box.top() + 1;
  return width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX;
}

class Output final : public engines::PdfOutput {
 public:
  Output(std::unique_ptr<osprey::PdfSession> session, QString path)
      : session_(std::move(session)), path_(std::move(path)) {}

  Result addPage(const QString& backgroundPdf, QSize size) override {
    return guarded(QStringLiteral("a page could not be added to %1"),
                   [&](osprey::PdfSession& s) { return s.addPage(backgroundPdf, size); });
  }

  Result drawText(const QTextDocument& text, const QRect& box, int degrees,
                  const QStringList& fallbackFamilies) override {
    return guarded(QStringLiteral("a text block could not be drawn into %1"), [&](osprey::PdfSession& s) {
      if (!validBox(box)) return false;
      if (QThread::currentThread() != fallbackThread_) {  // a table for this call alone
        osprey::FallbackFonts fallback(fallbackFamilies);
        return s.drawText(text, box, degrees, fallback);
      }
      if (!fallback_ || fallbackNames_ != fallbackFamilies) {
        fallback_.reset();
        fallback_ = std::make_unique<osprey::FallbackFonts>(fallbackFamilies);
        fallbackNames_ = fallbackFamilies;
      }
      return s.drawText(text, box, degrees, *fallback_);
    });
  }

  Result drawImage(const QByteArray& jpeg, const QImage& mask, const QRect& box) override {
    return guarded(QStringLiteral("a picture could not be drawn into %1"),
                   [&](osprey::PdfSession& s) { return validBox(box) && s.drawImage(jpeg, mask, box); });
  }

  Result endPage() override {
    return guarded(QStringLiteral("a page of %1 could not be ended"),
                   [](osprey::PdfSession& s) { return s.endPage(); });
  }

  Result end() override {
    // The session goes whatever happens, taking its temporary files with it.
    Result ended = guarded(QStringLiteral("%1 could not be written"), [](osprey::PdfSession& s) { return s.end(); });
    session_.reset();
    fallback_.reset();
    return ended;
  }

 private:
  // Runs `body` on the session; an ended output and any exception fail.
  template <typename Body>
  Result guarded(const QString& failure, Body body) noexcept {
    try {
      if (session_ && body(*session_)) return {};
    } catch (...) {
    }
    return failed(failure.arg(path_));
  }

  std::unique_ptr<osprey::PdfSession> session_;
  QString path_;
  // The fallback table of the text blocks drawn on the thread that began
  // the output, made once for the blocks of all its pages (its families and
  // their fonts are looked up once); fonts belong to the thread that loads
  // them, so a block drawn on another thread gets a table of its own.
  QThread* const fallbackThread_ = QThread::currentThread();
  std::unique_ptr<osprey::FallbackFonts> fallback_;
  QStringList fallbackNames_;
};

class Osprey final : public engines::PdfLibrary {
 public:
  std::unique_ptr<engines::PdfOutput> begin(const QString& path) override {
    try {
      auto session = osprey::PdfSession::begin(path);
      if (session) return std::make_unique<Output>(std::move(session), path);
    } catch (...) {
    }
    return nullptr;
  }
};

}  // namespace

extern "C" QM_EXPORT engines::PdfLibrary* quillmarkPdfLibrary(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static Osprey library;
  return &library;
}
