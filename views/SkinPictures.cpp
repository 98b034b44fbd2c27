#include "views/SkinPictures.h"

#include "views/SelectionFrame.h"

namespace views {

namespace {

QImage& moreTextStore() {
  static QImage picture;
  return picture;
}

}  // namespace

bool loadSkinPictures(const QString& programFolder) {
  const QImage handle(programFolder + QLatin1String(kHandlePictureFile));
  const QImage moreText(programFolder + QLatin1String(kMoreTextPictureFile));
  SelectionFrame::setHandlePicture(handle);
  moreTextStore() = moreText;
  return !handle.isNull() && !moreText.isNull();
}

const QImage& moreTextPicture() { return moreTextStore(); }

}  // namespace views
