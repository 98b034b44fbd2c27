// The .pdf kind of `quillmark --convert`: the PDF export of the pages asked
// for, run on its worker while the driver answers its statuses.
#pragma once

#include "shell/ConvertCommand.h"

namespace shell {

// Writes the pages request.firstPage to request.lastPage of the document
// open in `driver` to request.output. 0 when the PDF was written.
int writePdf(HeadlessDriver& driver, const ConvertRequest& request);

}  // namespace shell
