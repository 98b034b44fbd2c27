// The first step every headless command shares: check the file, run the
// start-up steps, open the document through the controller and build its
// pages. Errors go to standard error, naming the file and the reason.
#pragma once

#include <QString>

namespace shell {

class HeadlessDriver;

// True when `file` was opened with all its pages in `driver` (built with
// OpenStage::Pages). The caller closes the document.
bool openForCommand(const QString& file, HeadlessDriver& driver);

}  // namespace shell
