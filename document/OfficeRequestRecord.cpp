#include "document/OfficeRequestRecord.h"

#include "platform/Messages.h"
#include "platform/Text.h"

#include <algorithm>

namespace document {

OfficeRequestRecord::OfficeRequestRecord()
    : sources_{source_}, names_{name_}, outputs_{output_} {
  request_.sourcePdfs = sources_;
  request_.names = names_;
  request_.outputFolders = outputs_;
  request_.tempFolder = temp_;
  request_.kinds = kinds_;
  request_.options = options_;
}

bool OfficeRequestRecord::fill(const QString& pdfPath, const QString& outputFolder,
                               const QString& tempFolder, int32_t kind) {
  for (const QString* path : {&pdfPath, &outputFolder, &tempFolder})
    if (path->size() >= QM_PATH_UNITS) return false;
  platform::copyToUtf16Buffer(pdfPath, source_, QM_PATH_UNITS);
  platform::copyToUtf16Buffer(outputFolder, output_, QM_PATH_UNITS);
  platform::copyToUtf16Buffer(tempFolder, temp_, QM_PATH_UNITS);
  name_[0] = u'\0';
  request_.version = 1;
  request_.message = WM_OFFICE_PROGRESS;
  request_.count = 1;
  kinds_[0] = kind;
  options_[0] = 0;
  std::fill(std::begin(request_.reserved), std::end(request_.reserved), uint8_t{0});
  return true;
}

}  // namespace document
