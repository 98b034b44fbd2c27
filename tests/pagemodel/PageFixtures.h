// Small page documents for the page-model tests, written to a temporary
// folder, and a stand-in main window that answers the font question.
#pragma once

#include "pagemodel/FontFallbacks.h"
#include "pagemodel/PageTree.h"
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

// Answers the font question with a fixed answer per family (default for the
// rest) and remembers the families asked about. Installs itself as the one
// asked for its lifetime.
class FontAnswers : public pagemodel::FontQuestion {
 public:
  explicit FontAnswers(int otherwise = 0) : otherwise_(otherwise) { pagemodel::setFontQuestion(this); }
  ~FontAnswers() override { pagemodel::setFontQuestion(nullptr); }

  void answer(const QString& family, int code) { answers_[family] = code; }
  const QStringList& asked() const { return asked_; }

  int answer(const QString& family) const override {
    asked_ << family;
    return answers_.value(family, otherwise_);
  }

 private:
  int otherwise_;
  QMap<QString, int> answers_;
  mutable QStringList asked_;
};

// Every element named `name` in document order.
inline std::vector<Node*> elements(Node* top, const char* name) {
  std::vector<Node*> found;
  for (Node* node = firstElement(top, name); node; node = findElement(node, top, name))
    found.push_back(node);
  return found;
}

}  // namespace pagemodel::testing
