#include "document/PagePlacement.h"

#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <vector>

namespace document {

namespace {

constexpr int kWrapSlack = 2;          // a box holds an object this far past its sides
constexpr int kSmallestRegion = 10;    // regions this narrow or low take no text
constexpr int kFieldDistance = 60;     // page-number fields lie this near the top or bottom
constexpr int kLongestField = 3;

bool isTextBlock(const views::PageObjectView* view) { return view && view->isTextBlock(); }

views::TextBlockView* asTextBlock(views::PageObjectView* view) { return view ? view->asTextBlock() : nullptr; }

int textLengthOf(const views::TextBlockView& block) { return block.edit ? block.edit->textLength() : 0; }

long indexOf(const views::ViewList& list, const views::PageObjectView* view) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == view) return static_cast<long>(i);
  return -1;
}

bool holds(const views::Rect& box, int x, int y) {
  return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

// Deletes the text from `start` to the end.
void cutFrom(views::TextBlockView& block, int start) {
  const int length = textLengthOf(block);
  if (start >= length) return;
  block.edit->selectRange(start, length - start);
  block.edit->replaceSelection(QString());
  block.edit->collapseSelection();
}

// Deletes the first `count` characters.
void cutFront(views::TextBlockView& block, int count) {
  if (count <= 0) return;
  block.edit->selectRange(0, count);
  block.edit->replaceSelection(QString());
  block.edit->collapseSelection();
}

// Moves (copies, formats included) the text of `from` from `start` on to
// the front of `to`.
void copyRichTextTail(const views::TextBlockView& from, int start, views::TextBlockView& to) {
  if (!from.edit || !from.edit->window || !to.edit || !to.edit->window) return;
  QTextCursor source(from.edit->window->document());
  source.setPosition(std::clamp(start, 0, textLengthOf(from)));
  source.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  if (!source.hasSelection()) return;
  QTextCursor target(to.edit->window->document());
  target.movePosition(QTextCursor::Start);
  target.insertFragment(source.selection());
}

// A text block of at most 3 characters holding "#", whose frame ends at
// most 60 pixels below the page top or lies at most 60 pixels above the
// page bottom.
bool isPageNumberField(const views::TextBlockView& block, int pageHeight) {
  if (!block.edit) return false;
  const int bottom = block.frame().bottom;
  const bool nearEdge = bottom <= kFieldDistance || pageHeight - bottom <= kFieldDistance;
  return nearEdge && textLengthOf(block) <= kLongestField && block.edit->text().contains(QLatin1Char('#'));
}

// `excluded`: blocks that are not frames of the story's flow (the pieces of
// a split block, which already hold the text in reading order).
void flowOverflow(views::ViewList& list, views::TextBlockView* source, int start, bool truncate,
                  const std::vector<const views::PageObjectView*>& excluded) {
  if (indexOf(list, source) < 0) return;
  views::TextBlockView* from = source;
  bool moved = false;
  for (const auto& view : list) {
    views::TextBlockView* next = asTextBlock(view.get());
    if (!next || next == from || next->textId != from->textId) continue;
    if (next->frame().left <= from->frame().left) continue;
    if (std::find(excluded.begin(), excluded.end(), next) != excluded.end()) continue;
    copyRichTextTail(*from, start, *next);
    const int kept = next->edit->fittingLength({});
    if (from != source || truncate) cutFrom(*from, start);
    from = next;
    start = kept;
    moved = true;
  }
  if (moved && !truncate) list.erase(list.begin() + indexOf(list, source));
}

// Splits the text block at `position` around `around` into up to four
// blocks (above, right, left, below; regions of 10 pixels or less in either
// direction are left out), each taking the text that fits it in reading
// order, the last one the rest. The new blocks follow the split block, which
// is then destroyed. Returns the number of blocks made; with none made, a
// block of connected text hands its whole text on and disappears.
int splitTextBlock(views::ViewList& list, size_t position, const views::Rect& r, QGraphicsScene* panel) {
  views::TextBlockView* split = asTextBlock(list[position].get());
  if (!split || !split->edit) return 0;
  const views::Rect p = viewBox(*split);
  enum { kAbove, kRight, kLeft, kBelow };
  const std::array<views::Rect, 4> regions{{
      {p.left, p.top, p.right, r.top - 1},
      {r.right + 1, r.top, p.right + 1, r.bottom},
      {p.left, r.top, r.left - 1, r.bottom},
      {p.left, r.bottom + 1, p.right, p.bottom},
  }};

  QByteArray content;
  split->edit->saveRtf(&content);
  const int total = textLengthOf(*split);
  int consumed = 0;
  int made = 0;
  std::vector<const views::PageObjectView*> pieces;
  views::TextBlockView* last = nullptr;
  for (int k = kAbove; k <= kBelow && consumed < total; ++k) {
    const views::Rect& region = regions[static_cast<size_t>(k)];
    if (region.width() <= kSmallestRegion || region.height() <= kSmallestRegion) continue;
    auto piece = std::make_unique<views::TextBlockView>(panel, region, /*visible=*/false, /*focus=*/false);
    piece->pageNumber = split->pageNumber;
    piece->objectIndex = split->objectIndex;
    piece->textId = split->textId;
    piece->rotation = split->rotation;
    piece->placementValue = split->placementValue;
    piece->edit->loadRtf(content);
    cutFront(*piece, consumed);
    if (k != kBelow) {
      const int fits = piece->edit->fittingLength(region);
      cutFrom(*piece, fits);
      consumed += fits;
    }
    last = piece.get();
    pieces.push_back(last);
    list.insert(list.begin() + static_cast<long>(position) + 1 + made, std::move(piece));
    ++made;
  }

  if (made == 0) {
    if (split->textId != 0) flowOverflow(list, split, 0, false, {});
    return 0;
  }
  if (last->textId != 0) {
    const int fits = last->edit->fittingLength({});
    if (fits < textLengthOf(*last)) flowOverflow(list, last, fits, true, pieces);
  }
  list.erase(list.begin() + indexOf(list, split));
  return made;
}

// For each text block before the view at `position` whose box, widened by
// 2 pixels left and right, holds that view's box (edges included), splits
// the block around it. The blocks that replace a split block are not tested
// again.
void wrapAroundObject(views::ViewList& list, size_t position, QGraphicsScene* panel) {
  if (position >= list.size()) return;
  const views::PageObjectView* object = list[position].get();
  const views::Rect r = viewBox(*object);
  size_t i = 0;
  while (i < list.size() && list[i].get() != object) {
    const views::PageObjectView* view = list[i].get();
    if (isTextBlock(view)) {
      views::Rect p = viewBox(*view);
      p.left -= kWrapSlack;
      p.right += kWrapSlack;
      if (holds(p, r.left, r.top) && holds(p, r.right, r.bottom)) {
        const size_t before = list.size();
        const int made = splitTextBlock(list, i, r, panel);
        // The pieces now stand where the block stood; the next view follows them.
        const bool kept = made == 0 && list.size() == before;
        i += kept ? 1 : static_cast<size_t>(made);
        continue;
      }
    }
    ++i;
  }
}

}  // namespace

QGraphicsItem* panelItem(views::PageObjectView* view) {
  if (views::TextBlockView* block = view->asTextBlock()) return block->edit ? block->edit->window.data() : nullptr;
  if (views::PictureView* picture = view->asPicture()) return picture->container.data();
  return nullptr;
}

views::Rect viewBox(const views::PageObjectView& view) {
  const views::Rect frame = view.frame();
  const views::Rect content = view.contentRect();
  return {frame.left + content.left, frame.top + content.top, frame.left + content.right,
          frame.top + content.bottom};
}

void completeChainFrames(views::ViewList& list, const pagemodel::ChainList& chains, int pageNumber,
                         QGraphicsScene* panel) {
  for (const auto& chain : chains) {
    if (!chain || chain->frames.empty()) continue;
    const pagemodel::TextObject& last = *chain->frames.back();
    const views::Rect box{last.box.left, last.box.top, last.box.right, last.box.bottom};
    const bool present = std::any_of(list.begin(), list.end(), [&](const auto& view) {
      return isTextBlock(view.get()) && view->textId == chain->textId && view->frame() == box;
    });
    if (present) continue;
    auto block = std::make_unique<views::TextBlockView>(panel, box, /*visible=*/false, /*focus=*/false);
    block->pageNumber = pageNumber;
    block->objectIndex = last.objectIndex;
    block->textId = chain->textId;
    list.push_back(std::move(block));
  }
}

void sortByStacking(views::ViewList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->objectIndex < b->objectIndex; });
}

void wrapPageObjects(views::ViewList& list, QGraphicsScene* panel) {
  // Splits only insert blocks before the object and remove the split block,
  // so each pass goes on after the object's new position.
  for (const views::ViewKind kind : {views::ViewKind::Picture, views::ViewKind::TextBlock}) {
    for (size_t j = 1; j < list.size(); ++j) {
      const views::PageObjectView* object = list[j].get();
      if (object->kind() != kind) continue;
      wrapAroundObject(list, j, panel);
      j = static_cast<size_t>(indexOf(list, object));
    }
  }
}

void flowChainOverflow(views::ViewList& list, views::TextBlockView* source, int start, bool truncate) {
  flowOverflow(list, source, start, truncate, {});
}

std::vector<views::TextBlockView*> storyFrom(const views::ViewList& list, views::TextBlockView& block) {
  std::vector<views::TextBlockView*> frames{&block};
  if (block.textId == 0) return frames;
  const int left = block.frame().left;
  for (const auto& view : list) {
    views::TextBlockView* frame = asTextBlock(view.get());
    if (frame && frame != &block && frame->edit && frame->textId == block.textId && frame->frame().left > left)
      frames.push_back(frame);
  }
  std::stable_sort(frames.begin() + 1, frames.end(), [](const views::TextBlockView* a, const views::TextBlockView* b) {
    return a->frame().left < b->frame().left;
  });
  return frames;
}

void reflowStory(const std::vector<views::TextBlockView*>& frames) {
  if (frames.size() < 2) return;
  for (const views::TextBlockView* frame : frames)
    if (!frame->edit || !frame->edit->window) return;
  const int caret = frames.front()->edit->window->selectionStart();
  // The whole story into the first frame, each frame's text after the text
  // before it: a frame cut inside a paragraph continues it, one cut after a
  // paragraph break starts the next.
  QTextDocument* story = frames.front()->edit->window->document();
  for (size_t i = 1; i < frames.size(); ++i) {
    QTextDocument* own = frames[i]->edit->window->document();
    if (own->isEmpty()) continue;
    QTextCursor end(story);
    end.movePosition(QTextCursor::End);
    end.insertFragment(QTextDocumentFragment(own));
    QTextCursor all(own);
    all.select(QTextCursor::Document);
    all.removeSelectedText();
  }
  // Then each frame keeps what fits and hands the rest to the next.
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    views::TextBlockView& from = *frames[i];
    const int fits = from.edit->fittingLength({});
    copyRichTextTail(from, fits, *frames[i + 1]);
    cutFrom(from, fits);
  }
  for (views::TextBlockView* frame : frames) {
    frame->edit->collapseSelection();
    // An editor's own undo must not reach back across text that moved
    // between frames; the edit history undoes the reflow as a whole.
    frame->edit->window->document()->clearUndoRedoStacks();
    frame->refresh();
  }
  // The first frame's caret stays where it was, or at its end when its
  // text moved on.
  views::TextBlockView& first = *frames.front();
  first.edit->selectRange(std::min(caret, first.edit->textLength()), 0);
}

void fillPageNumber(views::TextBlockView& block, int pageNumber, int pageHeight) {
  if (!block.edit) return;
  QString text;
  if (isPageNumberField(block, pageHeight)) {
    text = QString::number(pageNumber);
  } else {
    const int length = textLengthOf(block);
    if (length < 6 || length > 8 || !block.edit->text().startsWith(QStringLiteral("Page #"))) return;
    text = QStringLiteral("Page ") + QString::number(pageNumber);
  }
  // Over the whole text, so that the field keeps the look of its first character.
  block.edit->selectRange(0, textLengthOf(block));
  block.edit->replaceSelection(text);
  block.edit->collapseSelection();
}

}  // namespace document
