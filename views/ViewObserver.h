// What the page objects tell the window as the user works with them: a view
// was selected, is being moved, needs the more-text tip; the caret or the
// selection of a text block moved. The window implements the calls it cares
// about; without an observer nothing is told. One observer at a time, set by
// whoever shows the views. Main thread only.
#pragma once

namespace views {

class PageObjectView;
class TextBlockView;

class ViewObserver {
 public:
  virtual ~ViewObserver() = default;

  // `view` has just been selected (its `selected` is already set), and then
  // its selection has ended: the views have reacted to it.
  virtual void viewSelected(PageObjectView& /*view*/) {}
  virtual void viewSelectionEnded(PageObjectView& /*view*/) {}
  // The text block's editor took the keyboard focus.
  virtual void firstResponderChanged(TextBlockView& /*block*/) {}
  // The user is moving or resizing `view`.
  virtual void positionChanging(PageObjectView& /*view*/) {}
  // The text no longer fits the block (true), or fits again (false).
  virtual void moreTextTipNeeded(TextBlockView& /*block*/, bool /*needed*/) {}
  virtual void caretMoved(TextBlockView& /*block*/) {}
  // Input that may change the block's text is about to reach its editor.
  virtual void textInputArriving(TextBlockView& /*block*/) {}
  // The user's typing changed the block's text.
  virtual void textEdited(TextBlockView& /*block*/) {}
  // The selection of the block's text is now first..last (characters).
  virtual void textSelectionChanged(TextBlockView& /*block*/, int /*first*/, int /*last*/) {}
};

// The observer the views tell (null: none). It must outlive its setting.
void setViewObserver(ViewObserver* observer);
ViewObserver* viewObserver();

}  // namespace views
