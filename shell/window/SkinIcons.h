// The window's icons and pictures. Each icon has a name of its own ("open",
// "add-text", "first-page", ...); where the freedesktop icon naming
// standard has a name for the same thing, the desktop's icon
// theme is asked first, and the project's own drawing (skin/icons, built in
// as a resource) stands in when the theme has none.
//
// Names: open save print close pdf word powerpoint image view edit add-text
// add-image rotate remove undo redo cut copy paste delete bold italic underline align-left align-center
// align-right font-color font-grow font-shrink insert-page delete-page
// page-up page-down first-page previous-page next-page last-page about exit
// back; the recent list's publisher-document and folx-document; the
// application's quillmark. Main thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace window {

class SkinIcons {
 public:
  // The theme's icon for the name's standard name when the theme has one,
  // else the project's own; a null icon for an unknown name.
  static QIcon icon(const QString& name);

  // The project's own drawing, whatever the theme; null for an unknown name.
  static QIcon ownIcon(const QString& name);

  // The freedesktop name asked of the theme, or empty when there is none.
  static QString standardName(const QString& name);

  // The picture shown in the page area while no document is open, as large
  // as fits in `size` with its proportions kept, transparent around it.
  static QPixmap welcomePicture(QSize size);

  // The drawing's natural size, for laying the welcome picture out.
  static QSize welcomeSize();
};

}  // namespace window
