// The export request handed to the Word and PowerPoint export library, with
// the buffers its pointers lead to. The page list holds one, made on first
// use and reused by every Office export; its address stays valid as long as
// the page list lives.
#pragma once

#include "engines/records.h"

#include <QString>

#include <cstdint>
#include <string>

namespace document {

// Kinds of Office document, as the request names them.

class OfficeRequestRecord {
 public:
  OfficeRequestRecord();
  OfficeRequestRecord(const OfficeRequestRecord&) = delete;
  OfficeRequestRecord& operator=(const OfficeRequestRecord&) = delete;

  // One PDF to convert into `outputFolder` as a document of `kind`, the
  // library's temporary files in `tempFolder`; paths of any length. The
  // window and its report function are left for the main thread to set.
  void fill(const QString& pdfPath, const QString& outputFolder, const QString& tempFolder, int32_t kind);

  OfficeRequest* record() { return &request_; }
  const OfficeRequest* record() const { return &request_; }

 private:
  OfficeRequest request_{};
  std::u16string source_;
  char16_t name_[1]{};
  std::u16string output_;
  std::u16string temp_;
  char16_t* sources_[1];
  char16_t* names_[1];
  char16_t* outputs_[1];
  int32_t kinds_[1]{};
  int32_t options_[1]{};
};

}  // namespace document
