// quillmark --convert FILE --to OUT [--pages FROM-TO]: opens FILE headless
// and writes it to OUT, the kind of output chosen by OUT's extension.
#pragma once

#include <QString>

namespace shell {

class HeadlessDriver;

struct ConvertRequest {
  QString file;
  QString output;
  int firstPage = 1;  // 1-based
  int lastPage = 0;   // 0: to the last page
};

// Parses "FROM-TO", "FROM-" or "N" (1-based, FROM <= TO). False when it is
// none of those.
bool parsePageRange(const QString& text, int* first, int* last);

// One kind of output: writes the document open in `driver` to
// `request.output`; returns the exit status (0 only when OUT was written).
using ConvertTarget = int (*)(HeadlessDriver& driver, const ConvertRequest& request);

// The target for an output path by its extension (any letter case), or
// nullptr when no target writes that kind of file.
ConvertTarget convertTargetFor(const QString& output);

// The whole command: open, build, write, close. `progress`: report the
// open's progress on standard error (errors are reported either way).
int runConvert(const ConvertRequest& request, bool progress = true);

}  // namespace shell
