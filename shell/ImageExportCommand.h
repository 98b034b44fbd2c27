// quillmark --convert FILE --to OUT.png|.jpg|.gif|.tiff|.bmp: the composed
// pages as pictures, OUT itself for one page, OUT's name + "_<page>" for
// several.
#pragma once

#include "shell/ConvertCommand.h"

namespace shell {

// The ConvertTarget of the picture kinds; 0 only when every page of the
// range was written.
int writePageImages(HeadlessDriver& driver, const ConvertRequest& request);

}  // namespace shell
