// Connected text: a story that runs through several frames, on one page or
// across pages. Every frame arrives holding the whole story; these steps
// cut each frame down to its share.
#include "pagemodel/NumberRules.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace pagemodel {

namespace {

// The mark is set by flowChainFrames() when it runs with `consumed`. A frame without the attribute
// counts as not done.
bool markedDone(Node* textObject) {
  const char* mark = attribute(textObject, svg::kNeedCheckConnection);
  return mark && std::strcmp(mark, svg::kNo) == 0;
}

// The frame points at the nodes of the loaded tree and copies only the box and index, so its
// element pointers are of no use once the page is released.
std::unique_ptr<TextObject> frameOf(Node* text, Node* textObject) {
  auto frame = std::make_unique<TextObject>();
  frame->pageNumber = 0;
  if (const char* index = attribute(text, svg::kAtIndex)) frame->objectIndex = readInteger(index);
  frame->box = PageDocument::readBox(textObject);
  frame->textElement = text;
  frame->textObjectElement = textObject;
  return frame;
}

// Span positions count UTF-16 units, while nodes hold UTF-8. Cutting has to happen on the
// converted text, or an offset could fall inside a character's bytes.
QString utf16Of(Node* textNode) { return platform::fromUtf8(textOf(textNode)); }

}  // namespace

bool PageDocument::collectChains(Node* tree, const QString& filter, int* consumed, ChainList* report) {
  return collectAndFlow(tree, filter, consumed, report, nullptr);
}

// `consumed` also selects the mode. When given, frames are marked as done and the characters they
// took are reported, for a story that goes on to another page. When null, marked frames are left
// alone and the last frame of a chain receives all the remaining text. Returns whether a chain of
// two or more frames was found.
bool PageDocument::collectAndFlow(Node* tree, const QString& filter, int* consumed, ChainList* report,
                               bool* ended) {
  const bool everyId = filter == QStringLiteral("0");
  const std::string filterText = filter.toStdString();
  ChainList chains;
  for (Node* text = firstElement(tree, svg::kText); text; text = findElementAfter(text, tree, svg::kText)) {
    Node* textObject = firstElement(text, svg::kTextObject);
    const char* idText = attribute(textObject, svg::kTextId);
    if (!idText) continue;
    if (!everyId && filterText != idText) continue;
    const int id = readInteger(idText);
    bool added = false;
    for (auto& chain : chains) {
      if (chain->textId != id) continue;
      // A marked frame joins no chain and starts its own below. Three marked frames of story 5
      // give three chains of one frame, which the size checks then skip.
      if (!consumed && markedDone(textObject)) continue;
      chain->frames.push_back(frameOf(text, textObject));
      added = true;
    }
    if (!added) {
      auto chain = std::make_unique<ConnectedTextObject>();
      chain->textId = id;
      chain->frames.push_back(frameOf(text, textObject));
      chains.push_back(std::move(chain));
    }
  }

  bool found = false;
  for (auto& chain : chains) {
    if (chain->frames.size() < 2) continue;
    // With `consumed` and a single id, all frames share one chain, so the value stored is that
    // chain's. With several chains the last one would overwrite it.
    const bool storyEnded = flowChainFrames(*chain, consumed);
    if (ended && storyEnded) *ended = true;
    found = true;
  }

  if (!consumed && everyId && report) {
    for (const auto& chain : chains) {
      if (chain->frames.size() < 2) continue;
      // The report gets copies without element pointers, in flow order. Frames whose elements the
      // flow deleted are still listed.
      auto copy = std::make_unique<ConnectedTextObject>();
      copy->textId = chain->textId;
      for (const auto& frame : chain->frames) {
        auto reported = std::make_unique<TextObject>();
        reported->pageNumber = frame->pageNumber;
        reported->box = frame->box;
        reported->objectIndex = frame->objectIndex;
        copy->frames.push_back(std::move(reported));
      }
      report->push_back(std::move(copy));
    }
  }
  return found;
}

void PageDocument::flowChain(ConnectedTextObject& chain, int* consumed) { flowChainFrames(chain, consumed); }

// Counts whole lines only, and the gap applies between lines, not below the last. In a height of
// 50 with lines of 20 and a gap of 4, the lines end at 20, 44 and 68, so two fit.
int PageDocument::fittingCharacters() const {
  if (!measuring_) return 0;
  const Box box = measuring_->box();
  const int height = box.bottom - box.top;
  int top = 0;
  int k = 0;
  for (int i = 0; i < lineCount_; ++i) {
    const LineMetrics& line = lineMetrics_[static_cast<size_t>(i)];
    if (top + line.height > height) break;
    k += line.length;
    top += line.height + lineGap_;
  }
  return k;
}

// Each frame must still hold the same text from the same start. If 100 characters meet a first
// frame that fits 40, it keeps 0 to 40; a second that fits the other 60 keeps 40 to 100, and a
// third is deleted. Returns true once the text has been placed to its end.
bool PageDocument::flowChainFrames(ConnectedTextObject& chain, int* consumed) {
  auto& frames = chain.frames;
  // Frames are filled from left to right; those with equal left edges keep their document order.
  std::stable_sort(frames.begin(), frames.end(),
                   [](const auto& a, const auto& b) { return a->box.left < b->box.left; });
  if (consumed)
    for (const auto& frame : frames) setAttribute(frame->textObjectElement, svg::kNeedCheckConnection, svg::kNo);

  int used = 0;
  bool exhausted = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    TextObject& frame = *frames[i];
    if (exhausted) {
      deleteNode(frame.textElement);
      frame.textElement = nullptr;
      frame.textObjectElement = nullptr;
      continue;
    }
    const QString full = readTextObject(frame.textElement);
    const int fullLength = static_cast<int>(full.size());
    openMeasuringText(frame.box, full);
    // Formats are applied while the text is whole, because span positions count from its start and
    // removing the used characters shifts everything.
    applyFormats(measuring_->text(), false, -1);
    if (used > 0) measuring_->removeLeading(used);
    measureLines();
    const int rest = measuring_->text().textLength();

    // On the final pass the last frame takes all that is left, even if it does not fit, so no text
    // is lost.
    if (!consumed && i + 1 == frames.size()) {
      trimToRange(fullLength - rest, rest, full);
      exhausted = true;
      continue;
    }
    const int k = fittingCharacters();
    if (k < rest) {
      trimToRange(used, k, full);
      used += k;
      continue;
    }
    used += k;
    trimToRange(fullLength - rest, rest, full);
    exhausted = true;
  }
  if (consumed) *consumed = used;
  return exhausted;
}

// Works on the paragraphs that readTextObject() last read, with positions in that whole text. Both
// ends are inclusive: for the range 10 to 20, a span covering 0 to 10 is not deleted but cut to
// zero characters.
void PageDocument::trimToRange(int start, int length, const QString& fullText) {
  const int end = start + length;
  for (auto& paragraph : paragraphs_) {
    if (paragraph->start + paragraph->length < start || paragraph->start > end) {
      deleteNode(paragraph->element);
      paragraph->element = nullptr;
      paragraph->spans.clear();
      continue;
    }
    std::vector<TextSpan> kept;
    for (TextSpan& span : paragraph->spans) {
      const int spanEnd = span.start + span.length;
      if (spanEnd < start || span.start > end) {
        deleteNode(span.element);
        continue;
      }
      const int newStart = std::max(span.start, start);
      const int newEnd = std::min(spanEnd, end);
      if (newStart != span.start || newEnd != spanEnd) {
        span.start = newStart;
        span.length = newEnd - newStart;
        setText(firstTextChild(span.element), platform::toUtf8(fullText.mid(newStart, span.length)));
      }
      kept.push_back(span);
    }
    paragraph->spans = std::move(kept);
  }
}

// Inside a span both modes return it. On a border between spans 0 to 5 and 5 to 9, Before gives
// the first and After the second, which may lie in the next paragraph. Null when no span
// qualifies, for instance past the end.
TextSpan* PageDocument::spanAt(int position, CutMode mode) {
  bool takeNext = false;
  for (auto& paragraph : paragraphs_) {
    for (TextSpan& span : paragraph->spans) {
      if (takeNext) return &span;
      if (span.start <= position && position <= span.start + span.length) {
        if ((span.start < position && position < span.start + span.length) || mode == CutMode::Before)
          return &span;
        takeNext = true;
      }
    }
  }
  return nullptr;
}

// Compares addresses, so `span` must be the element inside paragraphs_, not a copy.
TextParagraph* PageDocument::paragraphOf(const TextSpan& span) {
  for (auto& paragraph : paragraphs_)
    for (const TextSpan& s : paragraph->spans)
      if (&s == &span) return paragraph.get();
  return nullptr;
}

// Before keeps what precedes `position`, After what follows it. A span from 10 to 20 cut at 14
// keeps its first 4 or its last 6 characters. Sibling nodes are deleted without updating
// paragraphs_, so the text must be read again before another cut.
void PageDocument::cutSpanAt(TextSpan& span, int position, CutMode mode) {
  const int oldStart = span.start;
  const int oldEnd = span.start + span.length;
  if (mode == CutMode::Before) {
    span.length = position - oldStart;
  } else {
    span.start = position;
    span.length = oldEnd - position;
  }
  if (Node* text = firstTextChild(span.element)) {
    const int from = mode == CutMode::Before ? 0 : position - oldStart;
    setText(text, platform::toUtf8(utf16Of(text).mid(from, std::max(span.length, 0))));
  }

  TextParagraph* paragraph = paragraphOf(span);
  Node* paragraphElement = paragraph ? paragraph->element : parentOf(span.element);
  if (mode == CutMode::Before) {
    while (Node* next = nextSibling(paragraphElement)) deleteNode(next);
    while (Node* next = nextSibling(span.element)) deleteNode(next);
  } else {
    for (Node* previous = previousSibling(paragraphElement); previous;) {
      // The text object element stands among the paragraph's siblings and carries the story id and
      // box, so the backward walk stops there.
      if (isElement(previous, svg::kTextObject)) break;
      Node* before = previousSibling(previous);
      deleteNode(previous);
      previous = before;
    }
    while (Node* previous = previousSibling(span.element)) deleteNode(previous);
  }
}

// Cuts this page's share of the story and returns its length, or -1 when the page does not load,
// the story is not on it or no cut position is found. `ended` is only ever set to true here.
int PageDocument::measureFrameFit(const QString& pagePath, int id, bool& ended) {
  if (!loadPage(pagePath)) return -1;
  struct Release {
    PageDocument* helper;
    ~Release() { helper->releasePage(); }
  } release{this};

  int consumed = 0;
  bool storyEnded = false;
  // Handles two or more frames of the story on this page. If they took nothing, or there is just
  // one frame, `consumed` stays 0 and the single-frame path below runs.
  collectAndFlow(tree_, QString::fromStdString(formatInteger(id)), &consumed, nullptr, &storyEnded);
  if (consumed != 0) {
    // The frames of this page held the whole rest: later pages get nothing.
    if (storyEnded) ended = true;
    savePage();
    return consumed;
  }

  Node* textObject = nullptr;
  for (Node* node = firstElement(tree_, svg::kTextObject); node; node = findElement(node, tree_, svg::kTextObject)) {
    const char* idText = attribute(node, svg::kTextId);
    if (idText && readInteger(idText) == id) {
      textObject = node;
      break;
    }
  }
  if (!textObject) return -1;

  Node* textElement = parentOf(textObject);
  const QString text = readTextObject(textElement);
  const Box box = readBox(textObject);
  openMeasuringText(box, text);
  applyFormats(measuring_->text(), false, -1);
  measureLines();
  const int k = fittingCharacters();
  // Everything fits, so nothing was changed and the page is not saved.
  if (k == static_cast<int>(text.size())) {
    ended = true;
    return k;
  }
  TextSpan* span = spanAt(k, CutMode::Before);
  if (!span) return -1;
  cutSpanAt(*span, k, CutMode::Before);
  savePage();
  return k;
}

// Carries stories across pages whose frames each start out with the whole text. If page one shows
// 400 characters, page two loses its first 400 and is then measured; if it fits 300, page three
// loses 700.
void PageDocument::linkPagesText(const std::vector<int>& textIds, const std::vector<int>& flags,
                              const std::vector<int>& pageNumbers, const QStringList& pagePaths) {
  struct Story {
    int id = 0;
    std::vector<int> pages;
  };
  std::vector<Story> stories;
  // The three lists are read in parallel, as far as the shortest one reaches.
  const size_t entries = std::min({textIds.size(), flags.size(), pageNumbers.size()});
  for (size_t i = 0; i < entries; ++i) {
    if (flags[i] != 0) continue;
    auto story = std::find_if(stories.begin(), stories.end(), [&](const Story& s) { return s.id == textIds[i]; });
    if (story == stories.end()) {
      stories.push_back({textIds[i], {pageNumbers[i]}});
    } else if (std::find(story->pages.begin(), story->pages.end(), pageNumbers[i]) == story->pages.end()) {
      story->pages.push_back(pageNumbers[i]);
    }
  }

  for (const Story& story : stories) {
    if (story.pages.size() < 2) continue;
    QStringList paths;
    for (int page : story.pages)
      if (page >= 1 && page <= pagePaths.size() && !paths.contains(pagePaths[page - 1]))
        paths << pagePaths[page - 1];

    int sum = 0;
    bool ended = false;
    for (int i = 0; i < paths.size(); ++i) {
      if (i > 0 && loadPage(paths[i])) {
        for (Node* text = firstElement(tree_, svg::kText); text;) {
          // Fetched before the current text can be deleted, since the search continues from it.
          Node* next = findElementAfter(text, tree_, svg::kText);
          const char* idText = attribute(firstElement(text, svg::kTextObject), svg::kTextId);
          if (idText && readInteger(idText) == story.id) {
            if (ended) {
              deleteNode(text);
            } else if (sum > 0) {
              readTextObject(text);
              if (TextSpan* span = spanAt(sum, CutMode::After)) cutSpanAt(*span, sum, CutMode::After);
            }
          }
          text = next;
        }
        // Saved before measureFrameFit() loads the page again, so that it measures the text
        // without its leading part.
        savePage();
        releasePage();
      }
      // The last page is not measured and keeps all the remaining text.
      if (i + 1 < paths.size() && !ended) {
        const int b = measureFrameFit(paths[i], story.id, ended);
        if (b > 0) sum += b;
      }
    }
  }
}

}  // namespace pagemodel
