#include "libraries/osprey/BackgroundPages.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace osprey {

BackgroundPages::BackgroundPages() : store_(QPDF::create()) {
  store_->setSuppressWarnings(true);
  // Gives the store a valid empty document, which copyForeignObject needs as its destination.
  store_->emptyPDF();
}

int BackgroundPages::add(const QString& path) {
  try {
    if (!QFileInfo(path).isFile()) return -1;
    // Read at once: qpdf reading the file itself seeks before each read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    auto source = QPDF::create();
    source->setSuppressWarnings(true);
    // The page's data is copied now, so the bytes need not outlive this call.
    source->setImmediateCopyFrom(true);
    source->processMemoryFile(QFile::encodeName(path).constData(), bytes.constData(), size_t(bytes.size()));
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source).getAllPages();
    if (pages.empty()) return -1;
    QPDFObjectHandle form = store_->copyForeignObject(pages.front().getFormXObjectForPage());
    forms_.push_back(form);
    return int(forms_.size() - 1);
  } catch (...) {
    return -1;
  }
}

}  // namespace osprey
