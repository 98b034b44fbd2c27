// quillmark --info FILE...: opens each FILE headless and prints its pages and
// their objects as one JSON object a line on standard output:
//   {"file": "...", "pageCount": N, "pages": [{"width": W, "height": H,
//    "views": [{"kind": "text", "frame": [l, t, r, b],
//               "rotation": 0, "text": "..."},
//              {"kind": "picture", "frame": [l, t, r, b], "rotation": 0,
//               "pictureWidth": w, "pictureHeight": h}]}]}
// Frames are in page pixels (the page picture's frame taken off), views in
// stacking order.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace document {
class DocumentController;
}

namespace shell {

// The description of the document built in `controller`.
QJsonObject documentInfo(const QString& file, const document::DocumentController& controller);

// The whole command for each of `files` in turn: open, build, print one
// line of JSON, close. Errors go to standard error (progress too, for one
// file); a document that fails does not stop the others. The exit status is
// 0 only when every document was opened with all its pages.
int runInfo(const QStringList& files);

}  // namespace shell
