// The selection frame: handle places and cursors, the resize rule of every
// handle, the outline of text blocks, hit testing, re-attaching, dragging
// handles with the mouse, and the skin pictures next to the executable.
#include "ViewsFixture.h"
#include "views/PictureControl.h"
#include "views/PictureView.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"
#include "views/SkinPictures.h"

using namespace views;
using views_test::ViewsFixture;

namespace {

// The item behind the probe views, whose frames are their own.
document::PageItem& probeItem() {
  // One item serves every probe: the base class needs an item to refer to, and as a function
  // static it outlives all of them.
  static document::PageItem item(QString(), Rect{});
  return item;
}

// A view with a plain frame that records the calls the frame makes.
struct FrameView : PageObjectView {
  explicit FrameView(const Rect& r) : PageObjectView(ViewKind::Generic, probeItem()), rect(r) {}
  Rect frame() const override { return rect; }
  // Keeps the frame here instead of in the shared item, and counts the calls so that a test can
  // tell "not called" from "called with the same frame".
  void setFrame(const Rect& r, PictureControl* handle) override {
    rect = r;
    lastHandle = handle;
    ++setFrames;
  }
  void didDragHandle(PictureControl* handle, int dx, int dy) override {
    // Stores the tag, not the pointer, so a record stays readable whatever becomes of the handle;
    // -1 stands for a null handle.
    drags.push_back({handle ? handle->tag() : -1, dx, dy});
  }
  Rect rect;
  PictureControl* lastHandle = nullptr;
  int setFrames = 0;
  struct Drag {
    int handle, dx, dy;
  };
  std::vector<Drag> drags;
};

// Gives these tests a suite name of their own; each test still gets a fresh scene and log from the
// fixture.
class Resizer : public ViewsFixture {};

TEST_F(Resizer, HandlesSitJustOutsideTheFrameWithTheirCursors) {
  FrameView view(Rect{20, 20, 120, 70});
  SelectionFrame frame(&scene_);
  frame.attach(&view);
  // Numbered row by row: 0 to 2 on top, 3 and 4 at the sides, 5 to 7 at the bottom. Outer handles
  // touch the frame from outside (20 - 8 = 12); middle ones are centred on their edge: (20 + 120)
  // / 2 - 4 = 66 across and (20 + 70) / 2 - 4 = 41 down.
  const QPoint expected[8] = {{12, 12}, {66, 12}, {120, 12}, {12, 41},
                              {120, 41}, {12, 70}, {66, 70}, {120, 70}};
  const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeHorCursor,   Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
  for (int n = 0; n < 8; ++n) {
    ASSERT_TRUE(frame.handles[n]) << n;
    EXPECT_EQ(frame.handles[n]->bounds(),
              (Rect{expected[n].x(), expected[n].y(), expected[n].x() + 8, expected[n].y() + 8}))
        << "handle " << n;
    EXPECT_EQ(frame.handles[n]->tag(), n);
    EXPECT_EQ(frame.handles[n]->ownerView, &view);
    EXPECT_EQ(frame.handles[n]->cursor().shape(), cursors[n]) << "handle " << n;
    EXPECT_FALSE(frame.handles[n]->isVisible()) << "the caller shows the frame";
  }
  EXPECT_EQ(view.resizer, &frame);
  EXPECT_FALSE(frame.isTextBlock);
  EXPECT_EQ(frame.outerMargin(), 8);
}

struct ResizeCase {
  int handle, dx, dy;
  Rect expected;  // the frame after the step; the start is 20,20 - 120,70
};

TEST_F(Resizer, EachHandleFollowsItsRule) {
  const Rect start{20, 20, 120, 70};
  // A corner needs both steps to be non-zero: of the same sign for handles 0 and 7, of opposite
  // signs for 2 and 5. The steps need not be equal, and each moves its own edge: handle 0 by -4,
  // -6 takes left to 16 and top to 14.
  const ResizeCase cases[] = {
      // Corners react only along their own diagonal.
      {7, 5, 5, {20, 20, 125, 75}},    {7, -5, -5, {20, 20, 115, 65}},
      {7, 5, 0, start},                {7, 5, -5, start},
      {0, -4, -6, {16, 14, 120, 70}},  {0, 4, 6, {24, 26, 120, 70}},
      {0, -4, 6, start},               {0, 0, 6, start},
      {2, 5, -5, {20, 15, 125, 70}},   {2, -5, 5, {20, 25, 115, 70}},
      {2, 5, 5, start},                {2, 0, -5, start},
      {5, 5, -5, {25, 20, 120, 65}},   {5, -5, 5, {15, 20, 120, 75}},
      {5, -5, -5, start},
      // Edges use only the step across their edge.
      {1, 9, -3, {20, 17, 120, 70}},   {1, 9, 0, start},
      {6, -9, 4, {20, 20, 120, 74}},   {6, 3, 0, start},
      {3, 7, 11, {27, 20, 120, 70}},   {3, 0, 11, start},
      {4, -30, 12, {20, 20, 90, 70}},  {4, 0, 12, start},
      // Nothing stops a frame from turning inside out.
      {3, 130, 0, {150, 20, 120, 70}}, {6, 0, -80, {20, 20, 120, -10}},
  };
  // One frame serves all cases; each attach lays the handles out around a new view, so no case
  // starts from the result of the one before.
  SelectionFrame frame(&scene_);
  for (const ResizeCase& c : cases) {
    FrameView view(start);
    frame.attach(&view);
    frame.resizeByHandle(&view, frame.handles[c.handle], c.dx, c.dy);
    // Taken from the expected frame, not the result: an ignored step must not call setFrame at
    // all, even with an unchanged frame.
    const bool changed = !(c.expected == start);
    EXPECT_EQ(view.rect, c.expected) << "handle " << c.handle << " by " << c.dx << ", " << c.dy;
    EXPECT_EQ(view.setFrames, changed ? 1 : 0) << "handle " << c.handle;
    if (changed) {
      EXPECT_EQ(view.lastHandle, frame.handles[c.handle].data());
      EXPECT_EQ(frame.handles[7]->bounds().left, c.expected.right) << "laid out after the change";
    }
    // Ignored steps are reported too, with the raw distances: handle 7 by 5, 0 leaves the frame
    // alone but is still recorded as 5, 0.
    ASSERT_EQ(view.drags.size(), 1u) << "didDragHandle follows every step";
    EXPECT_EQ(view.drags[0].handle, c.handle);
    EXPECT_EQ(view.drags[0].dx, c.dx);
    EXPECT_EQ(view.drags[0].dy, c.dy);
  }
}

TEST_F(Resizer, TextBlocksAreOutlinedPicturesAreNot) {
  TextBlockView block(&scene_, textItem(Rect{20, 20, 120, 70}));
  SelectionFrame frame(&scene_);
  frame.attach(&block);
  EXPECT_TRUE(frame.isTextBlock);
  frame.showHandles(true);
  // In the order top, bottom, left, right. Each strip is 4 thick and starts 2 outside the frame,
  // so the top one runs from 20 - 6 = 14 to 20 - 2 = 18; the strips overlap at the corners.
  const Rect strips[4] = {{14, 14, 126, 18}, {14, 72, 126, 76}, {14, 14, 18, 76}, {122, 14, 126, 76}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(frame.edgeLines[i]);
    EXPECT_EQ(frame.edgeLines[i]->bounds(), strips[i]) << "line " << i;
    EXPECT_TRUE(frame.edgeLines[i]->isVisible());
  }

  PictureView picture(&scene_, pictureItem(Rect{200, 200, 260, 240}));
  EdgeLine* top = frame.edgeLines[0];
  PictureControl* firstHandle = frame.handles[0];
  frame.attach(&picture);
  EXPECT_EQ(frame.edgeLines[0].data(), top) << "later attaches only re-point the controls";
  EXPECT_EQ(frame.handles[0].data(), firstHandle);
  EXPECT_EQ(firstHandle->ownerView, &picture);
  EXPECT_EQ(firstHandle->bounds().left, 192);
  // The lines made for the text block still exist, so showing the frame around a picture has to
  // leave them hidden.
  frame.showHandles(true);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(frame.edgeLines[i]->isVisible()) << "line " << i;
  EXPECT_TRUE(frame.handles[3]->isVisible());

  frame.showHandles(false);
  EXPECT_FALSE(frame.handles[3]->isVisible());
}

TEST_F(Resizer, HitTestIncludesTheRightAndBottomEdges) {
  SelectionFrame frame(&scene_);
  EXPECT_FALSE(frame.hitHandle(12, 12)) << "no handles before the first attach";
  FrameView view(Rect{20, 20, 120, 70});
  frame.attach(&view);
  // Handle 0 spans 12..20 both ways.
  const struct {
    int x, y;
    bool hit;
  } points[] = {{12, 12, true}, {20, 20, true}, {21, 12, false}, {11, 15, false},
                {16, 21, false}, {70, 50, false}, {128, 78, true}, {129, 78, false}};
  // The handles were never shown here, so the hit test goes by their bounds and not by visibility.
  // The last hit, 128, 78, is the far corner of handle 7.
  for (const auto& p : points) EXPECT_EQ(frame.hitHandle(p.x, p.y), p.hit) << p.x << ", " << p.y;
}

TEST_F(Resizer, ShowingWithoutTargetDoesNothingAndDestructionClearsThePanel) {
  {
    SelectionFrame frame(&scene_);
    frame.showHandles(true);
    EXPECT_TRUE(scene_.items().isEmpty());
    FrameView view(Rect{0, 0, 10, 10});
    frame.attach(&view);
    // Eight handles and four edge lines, made by the first attach even for a target that gets no
    // outline; the probe view adds nothing to the scene.
    EXPECT_EQ(scene_.items().size(), 12);
  }
  // The view, declared after the frame, is destroyed before it, so the frame must clear its items
  // with its target already gone.
  EXPECT_TRUE(scene_.items().isEmpty());
}

TEST_F(Resizer, DraggingAHandleResizesTheViewAndReleaseEndsTheResize) {
  PictureView view(&scene_, pictureItem(Rect{100, 100, 200, 150}));
  view.setVisible(true);
  SelectionFrame frame(&scene_);
  frame.attach(&view);
  // Qt delivers scene mouse events only to visible items, so without this the press would miss the
  // handle.
  frame.showHandles(true);

  // Handle 7 lies at 200,150 - 208,158; grab it in its middle.
  mouse(QEvent::GraphicsSceneMousePress, QPointF(204, 154));
  EXPECT_EQ(frame.handles[7]->pressed, 1);
  // The point is outside the handle, but the press made it the scene's mouse grabber, so it still
  // gets the move. The step is 214 - 204 = 10 both ways.
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(214, 164));
  EXPECT_EQ(view.resizing, 1);
  EXPECT_EQ(view.frame(), (Rect{100, 100, 210, 160}));
  EXPECT_EQ(frame.handles[7]->bounds().left, 210);
  // The handle has moved along, putting the grab point at 214, 164, so this is another step of 10,
  // 10. Counted from the press it would be 20, 20 and take the frame to 230, 180.
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(224, 174));  // relative to the grab point again
  EXPECT_EQ(view.frame(), (Rect{100, 100, 220, 170}));
  // From the grab point, now 224, 174, this is a step of 10, 0, which a corner ignores.
  mouse(QEvent::GraphicsSceneMouseMove, QPointF(234, 174));  // off the diagonal: ignored
  EXPECT_EQ(view.frame(), (Rect{100, 100, 220, 170}));
  mouse(QEvent::GraphicsSceneMouseRelease, QPointF(234, 174));
  EXPECT_EQ(view.resizing, 0);
  EXPECT_EQ(frame.handles[7]->pressed, 0);
  EXPECT_TRUE(frame.handles[7]->isVisible());
  EXPECT_TRUE(main_.log.empty());
}

TEST_F(Resizer, SkinPicturesLoadFromBothSpellingsOfTheFolder) {
  ASSERT_TRUE(loadSkinPictures(QUILLMARK_BIN_DIR "/"));
  EXPECT_EQ(SelectionFrame::handlePicture().size(), QSize(8, 8));
  EXPECT_EQ(moreTextPicture().size(), QSize(30, 12));
  FrameView view(Rect{20, 20, 120, 70});
  SelectionFrame frame(&scene_);
  // The pictures are loaded before this first attach, which makes the handles that show them.
  frame.attach(&view);
  EXPECT_EQ(frame.handles[4]->picture().size(), QSize(8, 8));

  // The work folder holds no skin pictures; a failed load also clears the handle picture loaded
  // before, which is shared and not kept per frame.
  EXPECT_FALSE(loadSkinPictures(workFolder()));
  EXPECT_TRUE(SelectionFrame::handlePicture().isNull());
}

}  // namespace
