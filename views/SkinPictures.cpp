/*
 * Reads the two skin pictures from the data folder, hands one to the selection frame and keeps the
 * other for moreTextPicture.
 */
#include "views/SkinPictures.h"

#include "views/SelectionFrame.h"

namespace views {

namespace {

QImage& moreTextStore() {
  static QImage picture;
  return picture;
}

}  // namespace

bool loadSkinPictures(const QString& dataFolder) {
  const QImage handle(dataFolder + QLatin1String(kHandlePictureFile));
  const QImage moreText(dataFolder + QLatin1String(kMoreTextPictureFile));
  // Stored even if null, so one failed picture does not hold back the other.
  SelectionFrame::setHandlePicture(handle);
  moreTextStore() = moreText;
  return !handle.isNull() && !moreText.isNull();
}

const QImage& moreTextPicture() { return moreTextStore(); }

}  // namespace views
