// The .docx and .pptx kinds of `quillmark --convert`: the pages asked for
// are written into an intermediate PDF, which the export library turns into
// a Word document or a PowerPoint presentation that then replaces OUT.
#pragma once

#include "shell/ConvertCommand.h"

namespace shell {

// Writes the pages request.firstPage to request.lastPage of the document
// open in `driver` to request.output, a Word document when it ends in
// ".docx", else a PowerPoint presentation. 0 when OUT was written.
int writeOffice(HeadlessDriver& driver, const ConvertRequest& request);

}  // namespace shell
