// quillmark --info FILE: opens FILE headless and prints its pages and their
// objects as one JSON object on standard output:
//   {"file": "...", "pageCount": N, "pages": [{"width": W, "height": H,
//    "views": [{"kind": "NSTextBlockX", "frame": [l, t, r, b],
//               "rotation": 0, "text": "..."},
//              {"kind": "NSImageX", "frame": [l, t, r, b], "rotation": 0,
//               "pictureWidth": w, "pictureHeight": h}]}]}
// Frames are in page pixels (the page picture's frame taken off), views in
// stacking order.
#pragma once

#include <QJsonObject>
#include <QString>

namespace document {
class pubHelper;
}

namespace shell {

// The description of the document built in `controller`.
QJsonObject documentInfo(const QString& file, const document::pubHelper& controller);

// The whole command: start-up, open, build, print, close. Progress and
// errors go to standard error; the exit status is 0 only when the document
// was opened with all its pages.
int runInfo(const QString& file);

}  // namespace shell
