// Small page documents for the page-model tests, written to a temporary
// folder, and a stand-in main window that answers the font question.
#pragma once

#include "pagemodel/PageTree.h"
#include "platform/MessagePort.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace pagemodel::testing {

// Writes `bytes` as a page document in its own temporary folder.
class PageFile {
 public:
  explicit PageFile(const std::string& bytes) {
    path_ = dir_.filePath(QStringLiteral("Page_1.svg"));
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  const QString& path() const { return path_; }
  QString folder() const { return dir_.path(); }
  QByteArray contents() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// A page document with the given markup inside its svg:svg element.
inline std::string pageWith(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"816\" height=\"1056\">" +
         inner + "</svg:svg>\n";
}

// Answers WM_FONT_LOOKUP with a fixed answer per family (default for the
// rest) and remembers the families asked about. Installs itself as the main
// window for its lifetime.
class FontAnswers : public platform::MessageReceiver {
 public:
  explicit FontAnswers(int otherwise = 0) : otherwise_(otherwise), port_(this) {
    platform::MessagePort::setMainWindow(&port_);
  }
  ~FontAnswers() override { platform::MessagePort::setMainWindow(nullptr); }

  void answer(const QString& family, int code) { answers_[family] = code; }
  const QStringList& asked() const { return asked_; }

  intptr_t handleMessage(uint32_t message, uintptr_t, intptr_t lParam) override {
    if (message != platform::WM_FONT_LOOKUP) return 0;
    const QString family = platform::fromUtf16(reinterpret_cast<const char16_t*>(lParam));
    asked_ << family;
    return answers_.value(family, otherwise_);
  }

 private:
  int otherwise_;
  QMap<QString, int> answers_;
  QStringList asked_;
  platform::MessagePort port_;
};

// Every element named `name` in document order.
inline std::vector<Node*> elements(Node* top, const char* name) {
  std::vector<Node*> found;
  for (Node* node = firstElement(top, name); node; node = findElement(node, top, name))
    found.push_back(node);
  return found;
}

}  // namespace pagemodel::testing
