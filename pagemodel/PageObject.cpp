#include "pagemodel/PageObject.h"

#include <atomic>

namespace pagemodel {

PageObject newTextBlock(const platform::Rect& frame) {
  PageObject block;
  block.kind = PageObject::Kind::TextBlock;
  block.frame = frame;
  block.text = std::make_unique<richtext::TextBox>(frame);
  return block;
}

QString newObjectFileToken() {
  // A view's own token is its address in hexadecimal: the dash keeps the two
  // kinds of names apart.
  static std::atomic<quint64> next{1};
  return QStringLiteral("obj-%1").arg(next.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace pagemodel
