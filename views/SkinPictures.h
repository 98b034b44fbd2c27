// The skin pictures the views show, loaded once at start-up from the
// program's data folder (platform::dataFolder()): the handle picture ("Skin/Control/box.png", drawn by the
// eight handles of the selection frame) and the more-text picture
// ("Skin/control/moretext.png", shown under a text block whose text does not
// fit). Main thread only.
#pragma once

#include <QImage>
#include <QString>

namespace views {

inline constexpr const char* kHandlePictureFile = "Skin/Control/box.png";
inline constexpr const char* kMoreTextPictureFile = "Skin/control/moretext.png";

// Loads both pictures from `dataFolder` (ending with a separator) and
// makes the handle picture the selection frame's. False when either did not
// load; a picture that did not load stays null (nothing is drawn).
bool loadSkinPictures(const QString& dataFolder);

const QImage& moreTextPicture();

}  // namespace views
