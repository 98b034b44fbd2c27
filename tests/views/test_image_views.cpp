// Image views: creation over a picture item, placement without
// notifications written into the item, rotation through libwren, mouse
// selection and moves.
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

TEST_F(ImageViews, CreateSetsGeometryAndKindUnselectedWithoutNotifying) {
  document::PageItem& item = pictureItem(Rect{10, 20, 110, 70});
  PictureView view(&scene_, item);
  EXPECT_TRUE(view.isPicture());
  EXPECT_EQ(view.id(), item.id());
  EXPECT_EQ(item.frame(), (Rect{0, 10, 100, 60}));  // page pixels
  EXPECT_EQ(view.selected, 0);  // the first press selects it
  EXPECT_EQ(view.parentControl, &scene_);
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  EXPECT_EQ(view.contentRect(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(view.imageControl->tag(), PictureControl::kPictureTag);
  EXPECT_EQ(view.imageControl->ownerView, &view);
  EXPECT_EQ(view.imageControl->parentItem(), view.container.data());
  EXPECT_TRUE(view.imagePath().isEmpty());
  EXPECT_TRUE(main_.log.empty());
  // Made hidden: the page shows its views.
  EXPECT_FALSE(view.container->isVisible());
  view.setVisible(true);
  EXPECT_TRUE(view.container->isVisible());
}

TEST_F(ImageViews, SetFrameMovesContainerAndPictureIntoTheItemAndSendsNothing) {
  document::PageItem& item = pictureItem(Rect{10, 20, 110, 70});
  PictureView view(&scene_, item);
  view.setFrame(Rect{30, 40, 90, 160}, nullptr);
  EXPECT_EQ(view.frame(), (Rect{30, 40, 90, 160}));
  EXPECT_EQ(item.frame(), (Rect{20, 30, 80, 150}));
  EXPECT_EQ(view.contentRect(), (Rect{0, 0, 60, 120}));
  EXPECT_EQ(view.container->scenePos(), QPointF(30, 40));
  EXPECT_EQ(view.imageControl->scenePos(), QPointF(30, 40));
  EXPECT_TRUE(main_.log.empty());
}

// The view leaves the scene when it goes; the picture file is the item's.
TEST_F(ImageViews, DestroyingTheViewRemovesItsSceneItemsAndTheItemItsFile) {
  const QString path = twoColourPicture("owned.png", 8, 4);
  auto item = std::make_unique<document::PageItem>(path, Rect{0, 0, 8, 4});
  {
    PictureView view(&scene_, *item);
    EXPECT_EQ(view.imageControl->picture().size(), QSize(8, 4));
    EXPECT_EQ(scene_.items().size(), 2);
  }
  EXPECT_TRUE(scene_.items().isEmpty());
  EXPECT_TRUE(QFile::exists(path));
  item.reset();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ImageViews, ViewOutlivingItsSceneIsDestroyedSafely) {
  auto scene = std::make_unique<QGraphicsScene>();
  PictureView view(scene.get(), pictureItem(Rect{0, 0, 10, 10}));
  scene.reset();
  EXPECT_EQ(view.container, nullptr);
  EXPECT_EQ(view.frame(), (Rect{0, 0, 10, 10}));  // the item's, still
}

TEST_F(ImageViews, RotationIsAbsoluteTurnsTheFrameAndLeavesNoTemporaryFile) {
  // photo.jpg as in the user's folder: the rotated copies are photo.jpg_<angle>.png.
  const QString path = twoColourPicture("photo.jpg", 40, 20);
  document::PageItem& item = pictureItem(Rect{10, 20, 110, 70}, path);
  PictureView view(&scene_, item);

  view.rotate(90);
  EXPECT_EQ(view.rotation(), 90);
  EXPECT_EQ(item.rotation, 90);
  EXPECT_EQ(view.frame(), (Rect{35, -5, 85, 95}));
  EXPECT_EQ(item.frame(), (Rect{25, -15, 75, 85}));
  EXPECT_EQ(view.imageControl->picture().size(), QSize(20, 40));
  EXPECT_FALSE(QFile::exists(path + "_90.png"));

  view.rotate(180);
  EXPECT_EQ(view.rotation(), 180);
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  const QImage shown = view.imageControl->picture();
  ASSERT_EQ(shown.size(), QSize(40, 20));  // 180, not 270
  EXPECT_TRUE(isBlue(shown.pixel(5, 10)));
  EXPECT_TRUE(isRed(shown.pixel(35, 10)));
  EXPECT_FALSE(QFile::exists(path + "_180.png"));
  EXPECT_EQ(view.imagePath(), path);  // the stored picture is never replaced
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(main_.log.empty());

  // A new view over the turned item shows it turned, as the page shows it
  // again after a page change.
  PictureView again(&scene_, item);
  EXPECT_EQ(again.frame(), (Rect{10, 20, 110, 70}));
  const QImage turned = again.imageControl->picture();
  ASSERT_EQ(turned.size(), QSize(40, 20));
  EXPECT_TRUE(isBlue(turned.pixel(5, 10)));
}

TEST_F(ImageViews, FailedRotationChangesOnlyTheAngle) {
  const QString path = workFolder() + "broken.png";
  {
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
  }
  PictureView view(&scene_, pictureItem(Rect{10, 20, 110, 70}, path));
  view.rotate(270);
  EXPECT_EQ(view.rotation(), 270);
  EXPECT_EQ(view.frame(), (Rect{10, 20, 110, 70}));
  EXPECT_TRUE(view.imageControl->picture().isNull());
  EXPECT_FALSE(QFile::exists(path + "_270.png"));
}

TEST_F(ImageViews, PressSelectsAndTheSameDragMovesTheView) {
  SelectionFrame frame(&scene_);
  document::PageItem& item = pictureItem(Rect{100, 100, 200, 150});
  PictureView view(&scene_, item);
  view.setVisible(true);
  view.selected = 0;
  frame.attach(&view);
  frame.showHandles(true);

  mouse(QEvent::GraphicsSceneMousePress, QPointF(110, 110));
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"selected", "selectionEnded"}));
  EXPECT_EQ(view.imageControl->pressed, 1);
  EXPECT_EQ(view.imageControl->dragStartX, 10);
  EXPECT_EQ(view.imageControl->dragStartY, 10);

  // Two steps: the control moves with the view, so each event is relative
  // to the grab point again.
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(115, 103));
  EXPECT_EQ(view.frame(), (Rect{105, 93, 205, 143}));
  EXPECT_FALSE(frame.handles[0]->isVisible());
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(125, 113));
  EXPECT_EQ(view.frame(), (Rect{115, 103, 215, 153}));
  EXPECT_EQ(item.frame(), (Rect{105, 93, 205, 143}));

  mouse(QEvent::GraphicsSceneMouseRelease, QPointF(125, 113));
  EXPECT_EQ(view.imageControl->pressed, 0);
  EXPECT_TRUE(frame.handles[7]->isVisible());
  EXPECT_EQ(frame.handles[7]->bounds().left, 215);  // laid out around the moved view
  EXPECT_EQ(main_.log.size(), 2u);  // moving an image view notifies nothing
}

TEST_F(ImageViews, MouseRulesOfThePictureControl) {
  PictureView view(&scene_, pictureItem(Rect{0, 0, 50, 50}));
  view.setVisible(true);
  PictureControl* control = view.imageControl;

  control->mouseMoved(20, 20);  // no press before it
  EXPECT_EQ(view.frame(), (Rect{0, 0, 50, 50}));

  struct Recorder : PictureView {
    using PictureView::PictureView;
    int downs = 0;
    void mouseDownWhenSelected(int, int) override { ++downs; }
  } selectedView(&scene_, pictureItem(Rect{0, 0, 50, 50}));
  selectedView.selected = 1;
  selectedView.imageControl->mousePressed(5, 5);  // already selected: no selection, a click
  EXPECT_EQ(selectedView.downs, 1);
  EXPECT_TRUE(main_.log.empty());

  view.selected = 0;
  control->pressed = 1;  // a move while pressed moves only a selected view
  control->mouseMoved(20, 20);
  EXPECT_EQ(view.frame(), (Rect{0, 0, 50, 50}));
}

}  // namespace
