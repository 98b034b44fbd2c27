// Image views: creation, placement without notifications, the picture file
// they own, rotation through libwren, mouse selection and moves, and the
// size and files of a picture added by the user.
#include "ViewsFixture.h"
#include "views/PictureControl.h"
#include "views/PictureView.h"
#include "views/SelectionFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace views;
using views_test::ViewsFixture;

namespace {

// The limits leave room for lossy storage: photo.jpg below goes through JPEG, so pure red painted
// as 255, 0, 0 may come back slightly shifted.
bool isRed(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60 && qGreen(c) < 60; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

class ImageViews : public ViewsFixture {};

TEST_F(ImageViews, CreateSetsGeometryKindAndSelectionWithoutNotifying) {
  // The last argument sets both states checked below: true gives a selected and visible view. The
  // hidden one further down passes false.
  PictureView view(&scene_, Rect{10, 20, 110, 70}, true);
  EXPECT_TRUE(view.isPicture());
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(view.parentControl, &scene_);
  // A Rect holds left, top, right and bottom, not a size. The content is therefore 110 - 10 by 70
  // - 20, that is 100 x 50, counted from the view's own corner.
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  EXPECT_EQ(view.contentRect(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(view.imageControl->tag(), PictureControl::kPictureTag);
  EXPECT_EQ(view.imageControl->ownerView, &view);
  EXPECT_EQ(view.imageControl->parentItem(), view.container.data());
  EXPECT_TRUE(view.container->isVisible());
  EXPECT_TRUE(view.imagePath.isEmpty());
  EXPECT_TRUE(main_.log.empty());

  PictureView hidden(&scene_, Rect{0, 0, 5, 5}, false);
  EXPECT_FALSE(hidden.container->isVisible());
  hidden.setVisible(true);
  EXPECT_TRUE(hidden.container->isVisible());
}

TEST_F(ImageViews, SetFrameMovesContainerAndPictureAndSendsNothing) {
  PictureView view(&scene_, Rect{10, 20, 110, 70}, true);
  // The second argument names the handle that caused the change; null means the frame is set by
  // code and no handle is involved. The size goes from 100 x 50 to 60 x 120, so both position and
  // size must reach the picture.
  view.setFrame(Rect{30, 40, 90, 160}, nullptr);
  EXPECT_EQ(view.frame(), (Rect{30, 40, 90, 160}));
  EXPECT_EQ(view.contentRect(), (Rect{0, 0, 60, 120}));
  EXPECT_EQ(view.container->scenePos(), QPointF(30, 40));
  // The control sits at the origin of its container, so both report the same scene position.
  EXPECT_EQ(view.imageControl->scenePos(), QPointF(30, 40));
  EXPECT_TRUE(main_.log.empty());
}

TEST_F(ImageViews, DestroyingTheViewRemovesItsFileAndItsItems) {
  const QString path = twoColourPicture("owned.png", 8, 4);
  {
    PictureView view(&scene_, Rect{0, 0, 8, 4}, true);
    // Loading hands the file over: the view deletes it when it is destroyed. Load only files a
    // test has written or copied itself, never one from a shared data folder.
    ASSERT_TRUE(view.loadPicture(path));
    EXPECT_EQ(view.imageControl->picture().size(), QSize(8, 4));
    // The two items are the container and the picture control inside it.
    EXPECT_EQ(scene_.items().size(), 2);
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(scene_.items().isEmpty());
}

TEST_F(ImageViews, ViewOutlivingItsSceneIsDestroyedSafely) {
  auto scene = std::make_unique<QGraphicsScene>();
  PictureView view(scene.get(), Rect{0, 0, 10, 10}, true);
  // Deleting a scene deletes its items, so the view loses its container here while the view itself
  // lives on to the end of the test. frame() must then answer with an empty Rect, and the
  // destructor must not delete the items a second time.
  scene.reset();
  EXPECT_EQ(view.frame(), Rect{});
}

TEST_F(ImageViews, RotationIsAbsoluteTurnsTheFrameAndLeavesNoTemporaryFile) {
  // photo.jpg as in the user's folder: the rotated copies are photo.jpg_<angle>.png.
  const QString path = twoColourPicture("photo.jpg", 40, 20);
  PictureView view(&scene_, Rect{10, 20, 110, 70}, true);
  ASSERT_TRUE(view.loadPicture(path));

  view.rotate(90);
  EXPECT_EQ(view.rotation, 90);
  // The frame turns about its centre, 60, 45. Its 100 x 50 become 50 x 100, which gives 60 - 25,
  // 45 - 50, 60 + 25 and 45 + 50.
  EXPECT_EQ(view.frame(), (Rect{35, -5, 85, 95}));
  EXPECT_EQ(view.imageControl->picture().size(), QSize(20, 40));
  // The rotated copy is written beside the stored picture and must be gone once it has been shown.
  EXPECT_FALSE(QFile::exists(path + "_90.png"));

  // The angle counts from the stored picture, not from what is shown. Adding 180 to the earlier 90
  // would give 270 and a picture of 20 x 40.
  view.rotate(180);
  EXPECT_EQ(view.rotation, 180);
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  const QImage shown = view.imageControl->picture();
  ASSERT_EQ(shown.size(), QSize(40, 20));  // 180, not 270
  // Half a turn brings column 34 of the original, which is blue, to column 5. Both sample points
  // keep well away from the colour edge at 20, where JPEG blurs.
  EXPECT_TRUE(isBlue(shown.pixel(5, 10)));
  EXPECT_TRUE(isRed(shown.pixel(35, 10)));
  EXPECT_FALSE(QFile::exists(path + "_180.png"));
  EXPECT_EQ(view.imagePath, path);  // the stored picture is never replaced
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(main_.log.empty());
}

TEST_F(ImageViews, FailedRotationChangesOnlyTheAngle) {
  const QString path = workFolder() + "broken.png";
  {
    // The inner scope closes the file, so the bytes are on disk before the view reads them.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
  }
  PictureView view(&scene_, Rect{10, 20, 110, 70}, true);
  EXPECT_FALSE(view.loadPicture(path));
  view.rotate(270);
  // The angle is stored although no rotated picture came out. A turn by 270 that worked would have
  // changed the frame to 35, -5, 85, 95, so the old frame shows that turning it depends on
  // success.
  EXPECT_EQ(view.rotation, 270);
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  EXPECT_TRUE(view.imageControl->picture().isNull());
  EXPECT_FALSE(QFile::exists(path + "_270.png"));
}

TEST_F(ImageViews, PressSelectsAndTheSameDragMovesTheView) {
  SelectionFrame frame(&scene_);
  PictureView view(&scene_, Rect{100, 100, 200, 150}, true);
  // The constructor left the view selected. Clearing the flag makes the press take the path that
  // selects and notifies.
  view.selected = 0;
  frame.attach(&view);
  frame.showHandles(true);

  mouse(QEvent::GraphicsSceneMousePress, QPointF(110, 110));
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"selected", "selectionEnded"}));
  EXPECT_EQ(view.imageControl->pressed, 1);
  // The grab point is kept relative to the control: 110 - 100 in both directions.
  EXPECT_EQ(view.imageControl->dragStartX, 10);
  EXPECT_EQ(view.imageControl->dragStartY, 10);

  // Two steps: the control moves with the view, so each event is relative
  // to the grab point again.
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(115, 103));
  // The new corner is the mouse position less the grab point: 115 - 10 and 103 - 10. The size
  // stays 100 x 50.
  EXPECT_EQ(view.frame(), (Rect{105, 93, 205, 143}));
  // The handles are hidden while the view moves and come back on release.
  EXPECT_FALSE(frame.handles[0]->isVisible());
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(125, 113));
  EXPECT_EQ(view.frame(), (Rect{115, 103, 215, 153}));

  mouse(QEvent::GraphicsSceneMouseRelease, QPointF(125, 113));
  EXPECT_EQ(view.imageControl->pressed, 0);
  EXPECT_TRUE(frame.handles[7]->isVisible());
  EXPECT_EQ(frame.handles[7]->bounds().left, 215);  // laid out around the moved view
  EXPECT_EQ(main_.log.size(), 2u);  // moving an image view notifies nothing
}

TEST_F(ImageViews, MouseRulesOfThePictureControl) {
  PictureView view(&scene_, Rect{0, 0, 50, 50}, true);
  PictureControl* control = view.imageControl;

  // These calls go straight to the control, in its own coordinates, so the two views lying on the
  // same spot of the scene cannot take each other's events.
  control->mouseMoved(20, 20);  // no press before it
  EXPECT_EQ(view.frame(), (Rect{0, 0, 50, 50}));

  // Counts the clicks that a selected view receives in place of a selection.
  struct Recorder : PictureView {
    using PictureView::PictureView;
    int downs = 0;
    void mouseDownWhenSelected(int, int) override { ++downs; }
  } selectedView(&scene_, Rect{0, 0, 50, 50}, true);
  selectedView.imageControl->mousePressed(5, 5);  // already selected: no selection, a click
  EXPECT_EQ(selectedView.downs, 1);
  EXPECT_TRUE(main_.log.empty());

  view.selected = 0;
  // The flag is set by hand because a real press would also select the view, and the case of
  // pressed but not selected could not be reached.
  control->pressed = 1;  // a move while pressed moves only a selected view
  control->mouseMoved(20, 20);
  EXPECT_EQ(view.frame(), (Rect{0, 0, 50, 50}));
}

struct NewPictureCase {
  int width, height;
  int shownWidth, shownHeight;
};

TEST_F(ImageViews, NewPictureSizes) {
  // Pictures are shrunk to fit 200 x 150 with their proportions kept, and smaller ones stay as
  // they are. Fractions are cut off: 100 x 400 gives a width of 37.5, shown as 37, and 1000 x 3
  // gives a height of 0.6, shown as 0.
  const NewPictureCase cases[] = {
      {100, 400, 37, 150},  // r = 0.25
      {400, 100, 200, 50},  {50, 40, 50, 40},  {300, 300, 150, 150},
      {150, 300, 75, 150},  {199, 10, 199, 10}, {1000, 3, 200, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(newPictureSize(c.width, c.height), QSize(c.shownWidth, c.shownHeight))
        << c.width << " x " << c.height;
}

TEST_F(ImageViews, NewPictureViewIsCentredSelectedFramedAndHasItsOwnFile) {
  QDir().mkpath(workFolder() + "in");
  QDir().mkpath(workFolder() + "work");
  const QString source = twoColourPicture("in/wide.png", 400, 100);
  SelectionFrame frame(&scene_);
  std::unique_ptr<PictureView> view =
      newPictureView(&scene_, source, 300, 200, workFolder() + "work/", &frame);
  ASSERT_TRUE(view);
  // The 400 x 100 picture is shown at 200 x 50 around the point 300, 200, hence 300 - 100, 200 -
  // 25, 300 + 100 and 200 + 25.
  EXPECT_EQ(view->frame(), (Rect{200, 175, 400, 225}));
  EXPECT_EQ(view->selected, 1);
  EXPECT_TRUE(view->container->isVisible());
  EXPECT_EQ(frame.target, view.get());
  EXPECT_EQ(view->resizer, &frame);
  EXPECT_TRUE(frame.handles[0]->isVisible());
  // The view works on a copy named after its own token, so destroying it removes the copy and
  // leaves the user's file alone.
  EXPECT_EQ(view->imagePath, workFolder() + "work/" + PictureView::uniqueToken(view.get()) + ".png");
  EXPECT_TRUE(QFile::exists(view->imagePath));
  EXPECT_TRUE(QFile::exists(source));
  // Only the frame is scaled down; the loaded picture keeps its full size.
  EXPECT_EQ(view->imageControl->picture().size(), QSize(400, 100));

  const QString own = view->imagePath;
  view.reset();
  EXPECT_FALSE(QFile::exists(own));
}

TEST_F(ImageViews, NewPictureFromAMetafileUsesItsPngAndRemovesTheTemporaryOne) {
  QDir().mkpath(workFolder() + "work");
  const QString source = workFolder() + "rectangles.wmf";
  // The conversion writes its PNG next to the source, so the metafile is copied first to keep the
  // test data folder unchanged.
  ASSERT_TRUE(QFile::copy(QUILLMARK_WREN_TEST_DATA "/rectangles.wmf", source));
  std::unique_ptr<PictureView> view = newPictureView(&scene_, source, 100, 100, workFolder() + "work/", nullptr);
  ASSERT_TRUE(view);
  // The centre is 100, 100, so the sides are 100 - 48, 100 - 24, 100 + 48 and 100 + 24.
  EXPECT_EQ(view->frame(), (Rect{52, 76, 148, 124}));  // 96 x 48 shown as is
  EXPECT_TRUE(view->imagePath.endsWith(".png"));
  EXPECT_FALSE(QFile::exists(source + ".png"));
  EXPECT_TRUE(QFile::exists(view->imagePath));

  // Upper case is not a metafile name: the picture loader gets the file as it is.
  const QString upper = workFolder() + "RECTANGLES.WMF";
  ASSERT_TRUE(QFile::copy(source, upper));
  std::unique_ptr<PictureView> other = newPictureView(&scene_, upper, 100, 100, workFolder() + "work/", nullptr);
  EXPECT_FALSE(QFile::exists(upper + ".png"));
  // Either outcome of loading the metafile directly is accepted. If a view does come back, its
  // file must have kept the extension, which shows that no conversion took place.
  if (other) {
    EXPECT_TRUE(other->imagePath.endsWith(".WMF"));
  }
}

TEST_F(ImageViews, NewPictureThatCannotBeLoadedGivesNoView) {
  const QString path = workFolder() + "empty.png";
  // Opening for writing creates a file of no bytes, and the temporary QFile closes it at the end
  // of the statement.
  QFile(path).open(QIODevice::WriteOnly);
  EXPECT_FALSE(newPictureView(&scene_, path, 10, 10, workFolder(), nullptr));
  // A failed load must also take away the items that were made for the view.
  EXPECT_TRUE(scene_.items().isEmpty());
}

}  // namespace
