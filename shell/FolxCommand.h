// quillmark --convert FILE --to OUT.folx: the open document saved as a
// package.
#pragma once

#include "shell/ConvertCommand.h"

namespace shell {

// Writes every page to request.output; a page range is refused, since a
// package always holds the whole document. Returns the exit status.
int writeFolx(HeadlessDriver& driver, const ConvertRequest& request);

}  // namespace shell
