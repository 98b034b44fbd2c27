// The background pages of the output, each the first page of a background
// PDF turned into a form XObject, so that its vectors, text and fonts are
// kept as they are. The pages are read when they are added: a missing or
// broken file is refused at once, and the file is not needed afterwards.
// Throws nothing.
#pragma once

#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <vector>

namespace osprey {

class BackgroundPages {
 public:
  BackgroundPages();

  // Reads the first page of the PDF at `path`; its index, or -1 when the
  // file is missing, is not a PDF or has no page.
  int add(const QString& path);

  // The page's form XObject, owned by store(); valid indexes only.
  QPDFObjectHandle form(int index) const { return forms_.at(size_t(index)); }
  QPDF& store() { return *store_; }

 private:
  std::shared_ptr<QPDF> store_;
  std::vector<QPDFObjectHandle> forms_;
};

}  // namespace osprey
