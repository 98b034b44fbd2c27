// The window as the views see it in tests: every call of the view observer,
// in order, by name.
#pragma once

#include "views/PageObjectView.h"
#include "views/TextBlockView.h"
#include "views/ViewObserver.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace views_test {

// The window as the views see it: every call of the view observer, in order.
struct ViewLog : views::ViewObserver {
  std::vector<std::string> log;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<bool> selectedWhenNotified;
  views::TextBlockView* lastBlock = nullptr;  // the block of the last text report
  void viewSelected(views::PageObjectView& view) override {
    log.push_back("selected");
    selectedWhenNotified.push_back(view.selected);
  }
  void viewSelectionEnded(views::PageObjectView& view) override {
    log.push_back("selectionEnded");
    selectedWhenNotified.push_back(view.selected);
  }
  void firstResponderChanged(views::TextBlockView& block) override {
    log.push_back("firstResponder");
    lastBlock = &block;
  }
  void positionChanging(views::PageObjectView&) override { log.push_back("positionChanging"); }
  void moreTextTipNeeded(views::TextBlockView&, bool needed) override {
    log.push_back(needed ? "showMoreTextTip" : "hideMoreTextTip");
  }
  void caretMoved(views::TextBlockView& block) override {
    log.push_back("caret");
    lastBlock = &block;
  }
  void textSelectionChanged(views::TextBlockView& block, int first, int last) override {
    ranges.emplace_back(first, last);
    lastBlock = &block;
    log.push_back("selection");
  }
};

}  // namespace views_test
