#include "document/PagePlacement.h"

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

bool isTextBlock(const PageItem* item) { return item && item->isTextBlock(); }

PageItem* asTextBlock(PageItem* item) { return isTextBlock(item) ? item : nullptr; }

long indexOf(const ItemList& list, const PageItem* item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) return static_cast<long>(i);
  return -1;
}

bool holds(const Rect& box, int x, int y) {
  return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

// Deletes the text from `start` to the end.
void cutFrom(PageItem& block, int start) {
  const int length = block.textLength();
  if (start >= length) return;
  block.text()->selectRange(start, length - start);
  block.text()->replaceSelection(QString());
  block.text()->collapseSelection();
}

// Deletes the first `count` characters.
void cutFront(PageItem& block, int count) {
  if (count <= 0) return;
  block.text()->selectRange(0, count);
  block.text()->replaceSelection(QString());
  block.text()->collapseSelection();
}

// Moves (copies, formats included) the text of `from` from `start` on to
// the front of `to`.
void copyRichTextTail(const PageItem& from, int start, PageItem& to) {
  if (!from.text() || !to.text()) return;
  QTextCursor source(from.text()->document());
  source.setPosition(std::clamp(start, 0, from.textLength()));
  source.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  if (!source.hasSelection()) return;
  QTextCursor target(to.text()->document());
  target.movePosition(QTextCursor::Start);
  target.insertFragment(source.selection());
}

// A text block of at most 3 characters holding "#", whose frame ends at
// most 60 pixels below the page top or lies at most 60 pixels above the
// page bottom.
bool isPageNumberField(const PageItem& block, int pageHeight) {
  if (!block.text()) return false;
  const int bottom = block.frame().bottom;
  const bool nearEdge = bottom <= kFieldDistance || pageHeight - bottom <= kFieldDistance;
  return nearEdge && block.textLength() <= kLongestField && block.text()->text().contains(QLatin1Char('#'));
}

// `excluded`: blocks that are not frames of the story's flow (the pieces of
// a split block, which already hold the text in reading order).
void flowOverflow(ItemList& list, PageItem* source, int start, bool truncate,
                  const std::vector<const PageItem*>& excluded) {
  if (!isTextBlock(source) || indexOf(list, source) < 0) return;
  PageItem* from = source;
  bool moved = false;
  for (const auto& item : list) {
    PageItem* next = asTextBlock(item.get());
    if (!next || next == from || next->textId != from->textId) continue;
    if (next->frame().left <= from->frame().left) continue;
    if (std::find(excluded.begin(), excluded.end(), next) != excluded.end()) continue;
    copyRichTextTail(*from, start, *next);
    const int kept = next->text()->fittingLength({});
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
int splitTextBlock(ItemList& list, size_t position, const Rect& r) {
  PageItem* split = asTextBlock(list[position].get());
  if (!split) return 0;
  const Rect p = split->frame();
  enum { kAbove, kRight, kLeft, kBelow };
  const std::array<Rect, 4> regions{{
      {p.left, p.top, p.right, r.top - 1},
      {r.right + 1, r.top, p.right + 1, r.bottom},
      {p.left, r.top, r.left - 1, r.bottom},
      {p.left, r.bottom + 1, p.right, p.bottom},
  }};

  const QByteArray content = split->text()->saveRtf();
  const int total = split->textLength();
  int consumed = 0;
  int made = 0;
  std::vector<const PageItem*> pieces;
  PageItem* last = nullptr;
  for (int k = kAbove; k <= kBelow && consumed < total; ++k) {
    const Rect& region = regions[static_cast<size_t>(k)];
    if (region.width() <= kSmallestRegion || region.height() <= kSmallestRegion) continue;
    std::unique_ptr<PageItem> piece = newTextItem(region);
    piece->pageNumber = split->pageNumber;
    piece->objectIndex = split->objectIndex;
    piece->textId = split->textId;
    piece->rotation = split->rotation;
    piece->placementValue = split->placementValue;
    piece->text()->loadRtf(content);
    cutFront(*piece, consumed);
    if (k != kBelow) {
      const int fits = piece->text()->fittingLength(region);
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
    const int fits = last->text()->fittingLength({});
    if (fits < last->textLength()) flowOverflow(list, last, fits, true, pieces);
  }
  list.erase(list.begin() + indexOf(list, split));
  return made;
}

// For each text block before the item at `position` whose box, widened by
// 2 pixels left and right, holds that item's frame (edges included), splits
// the block around it. The blocks that replace a split block are not tested
// again.
void wrapAroundObject(ItemList& list, size_t position) {
  if (position >= list.size()) return;
  const PageItem* object = list[position].get();
  const Rect r = object->frame();
  size_t i = 0;
  while (i < list.size() && list[i].get() != object) {
    const PageItem* item = list[i].get();
    if (isTextBlock(item)) {
      Rect p = item->frame();
      p.left -= kWrapSlack;
      p.right += kWrapSlack;
      if (holds(p, r.left, r.top) && holds(p, r.right, r.bottom)) {
        const size_t before = list.size();
        const int made = splitTextBlock(list, i, r);
        // The pieces now stand where the block stood; the next item follows them.
        const bool kept = made == 0 && list.size() == before;
        i += kept ? 1 : static_cast<size_t>(made);
        continue;
      }
    }
    ++i;
  }
}

}  // namespace

void completeChainFrames(ItemList& list, const pagemodel::ChainList& chains, int pageNumber) {
  for (const auto& chain : chains) {
    if (!chain || chain->frames.empty()) continue;
    const pagemodel::TextObject& last = *chain->frames.back();
    const Rect box{last.box.left, last.box.top, last.box.right, last.box.bottom};
    const bool present = std::any_of(list.begin(), list.end(), [&](const auto& item) {
      return item->isTextBlock() && item->textId == chain->textId && item->frame() == box;
    });
    if (present) continue;
    std::unique_ptr<PageItem> block = newTextItem(box);
    block->pageNumber = pageNumber;
    block->objectIndex = last.objectIndex;
    block->textId = chain->textId;
    list.push_back(std::move(block));
  }
}

void sortByStacking(ItemList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->objectIndex < b->objectIndex; });
}

void wrapPageObjects(ItemList& list) {
  // Splits only insert blocks before the object and remove the split block,
  // so each pass goes on after the object's new position.
  for (const PageItem::Kind kind : {PageItem::Kind::Picture, PageItem::Kind::TextBlock}) {
    for (size_t j = 1; j < list.size(); ++j) {
      const PageItem* object = list[j].get();
      if (object->kind() != kind) continue;
      wrapAroundObject(list, j);
      j = static_cast<size_t>(indexOf(list, object));
    }
  }
}

void flowChainOverflow(ItemList& list, PageItem* source, int start, bool truncate) {
  flowOverflow(list, source, start, truncate, {});
}

std::vector<PageItem*> storyFrom(const ItemList& list, PageItem& text) {
  std::vector<PageItem*> frames{&text};
  if (text.textId == 0) return frames;
  const int left = text.frame().left;
  for (const auto& item : list) {
    PageItem* frame = asTextBlock(item.get());
    if (frame && frame != &text && frame->textId == text.textId && frame->frame().left > left)
      frames.push_back(frame);
  }
  std::stable_sort(frames.begin() + 1, frames.end(),
                   [](const PageItem* a, const PageItem* b) { return a->frame().left < b->frame().left; });
  return frames;
}

int reflowStory(const std::vector<PageItem*>& frames, int caret) {
  if (frames.size() < 2) return caret;
  for (const PageItem* frame : frames)
    if (!frame->text()) return caret;
  // The whole story into the first frame, each frame's text after the text
  // before it: a frame cut inside a paragraph continues it, one cut after a
  // paragraph break starts the next.
  QTextDocument* story = frames.front()->text()->document();
  for (size_t i = 1; i < frames.size(); ++i) {
    QTextDocument* own = frames[i]->text()->document();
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
    PageItem& from = *frames[i];
    const int fits = from.text()->fittingLength({});
    copyRichTextTail(from, fits, *frames[i + 1]);
    cutFrom(from, fits);
  }
  for (PageItem* frame : frames) {
    frame->text()->collapseSelection();
    // An editor's own undo must not reach back across text that moved
    // between frames; the edit history undoes the reflow as a whole.
    frame->text()->document()->clearUndoRedoStacks();
  }
  // The first frame's caret stays where it was, or at its end when its
  // text moved on.
  return std::min(caret, frames.front()->textLength());
}

void fillPageNumber(PageItem& block, int pageNumber, int pageHeight) {
  if (!block.text()) return;
  QString text;
  if (isPageNumberField(block, pageHeight)) {
    text = QString::number(pageNumber);
  } else {
    const int length = block.textLength();
    if (length < 6 || length > 8 || !block.text()->text().startsWith(QStringLiteral("Page #"))) return;
    text = QStringLiteral("Page ") + QString::number(pageNumber);
  }
  // Over the whole text, so that the field keeps the look of its first character.
  block.text()->selectRange(0, block.textLength());
  block.text()->replaceSelection(text);
  block.text()->collapseSelection();
}

}  // namespace document
