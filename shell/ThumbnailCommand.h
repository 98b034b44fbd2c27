// quillmark --thumbnail FILE OUT.png SIZE: the first page of FILE (.pub or
// .folx) as a PNG whose longer side is SIZE pixels, for the file manager's
// previews. The page is composed as the picture export composes it (no PDF is
// made), and the run's work folder lives in a private temporary folder that
// is gone when the run ends: a thumbnailer may run in a sandbox without the
// user's home, and must leave nothing behind. OUT is written atomically: a
// failed run leaves it as it was.
#pragma once

#include <QString>

namespace shell {

struct ThumbnailRequest {
  QString file;
  QString output;
  int size = 0;  // the longer side, in pixels
};

inline constexpr int kLargestThumbnail = 4096;

// The whole command; returns the exit status (0 only when OUT was written).
int runThumbnail(const ThumbnailRequest& request);

}  // namespace shell
