/*
 * Keeps an export request together with the buffers it points to. The constructor links the arrays
 * once; fill replaces their contents for each export, so pointers read from an earlier fill must
 * not be kept.
 */
#include "document/OfficeRequestRecord.h"


#include <algorithm>

namespace document {

OfficeRequestRecord::OfficeRequestRecord() : sources_{}, names_{name_}, outputs_{} {
  request_.sourcePdfs = sources_;
  request_.names = names_;
  request_.outputFolders = outputs_;
  request_.kinds = kinds_;
  request_.options = options_;
}

void OfficeRequestRecord::fill(const QString& pdfPath, const QString& outputFolder, const QString& tempFolder,
                               int32_t kind) {
  source_ = pdfPath.toStdU16String();
  output_ = outputFolder.toStdU16String();
  temp_ = tempFolder.toStdU16String();
  // Taken after the assignments above, which may move a string's buffer.
  sources_[0] = source_.data();
  outputs_[0] = output_.data();
  request_.tempFolder = temp_.data();
  name_[0] = u'\0';
  request_.version = 1;
  request_.message = QM_OFFICE_REPORT;
  request_.count = 1;
  kinds_[0] = kind;
  options_[0] = 0;
  std::fill(std::begin(request_.reserved), std::end(request_.reserved), uint8_t{0});
}

}  // namespace document
