/*
 * Copies the first page of each background PDF, as a form XObject, into a single in-memory store
 * document, and hands back its position in a list that only grows, so indexes given out earlier
 * keep their meaning.
 */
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
    auto source = QPDF::create();
    source->setSuppressWarnings(true);
    // The page's data is copied now, so the source need not stay open.
    source->setImmediateCopyFrom(true);
    source->processFile(QFile::encodeName(path).constData());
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
