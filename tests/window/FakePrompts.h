// The window's questions answered by the test: each kind of question takes
// its answers from a queue (a default when empty) and is logged.
#pragma once

#include "shell/window/WindowPrompts.h"

#include <QPrinter>
#include <QStringList>

#include <deque>
#include <functional>

namespace windowtest {

class FakePrompts : public window::WindowPrompts {
 public:
  std::deque<QString> openAnswers;  // empty: cancel
  std::deque<QString> saveAnswers;  // empty: cancel
  std::deque<window::CloseSaveAnswer> closeAnswers;  // empty: Cancel
  std::deque<window::ReminderAnswer> reminderAnswers;  // empty: go on
  std::deque<bool> deleteAnswers;   // empty: "NO"
  std::deque<QColor> colorAnswers;  // empty: cancel
  std::deque<bool> showFolderAnswers;  // empty: OK, the folder not shown
  // Sets the printer's range; none: the dialog is cancelled.
  std::function<bool(QPrinter&, int)> printAnswer;

  QStringList asked;  // "open", "save", "print", "close", "reminder", "delete",
                      // "color", "about", "written", "warn"
  QList<window::FileQuestion> fileQuestions;
  QStringList warnings;  // the texts
  QStringList writtenTexts;  // what each completion message said
  QStringList closeNames;       // the document each close prompt named
  QList<int> deletePageNumbers;  // the page each delete prompt named
  int printPageCount = 0;
  window::AboutInfo aboutInfo;  // what About showed last

  QString openFile(QWidget*, const window::FileQuestion& question) override {
    asked << QStringLiteral("open");
    fileQuestions << question;
    return take(openAnswers, QString());
  }
  QString saveFile(QWidget*, const window::FileQuestion& question) override {
    asked << QStringLiteral("save");
    fileQuestions << question;
    return take(saveAnswers, QString());
  }
  bool print(QWidget*, QPrinter& printer, int pageCount) override {
    asked << QStringLiteral("print");
    printPageCount = pageCount;
    return printAnswer && printAnswer(printer, pageCount);
  }
  window::CloseSaveAnswer closeSave(QWidget*, const QString& documentName) override {
    asked << QStringLiteral("close");
    closeNames << documentName;
    return take(closeAnswers, window::CloseSaveAnswer::Cancel);
  }
  window::ReminderAnswer folxReminder(QWidget*) override {
    asked << QStringLiteral("reminder");
    return take(reminderAnswers, window::ReminderAnswer{true, false});
  }
  bool deletePage(QWidget*, int pageNumber) override {
    asked << QStringLiteral("delete");
    deletePageNumbers << pageNumber;
    return take(deleteAnswers, false);
  }
  QColor chooseColor(QWidget*, const QColor&) override {
    asked << QStringLiteral("color");
    return take(colorAnswers, QColor());
  }
  void about(QWidget*, const window::AboutInfo& info) override {
    asked << QStringLiteral("about");
    aboutInfo = info;
  }
  bool written(QWidget*, const QString&, const QString& text) override {
    asked << QStringLiteral("written");
    writtenTexts << text;
    return take(showFolderAnswers, false);
  }
  void warn(QWidget*, const QString&, const QString& text) override {
    asked << QStringLiteral("warn");
    warnings << text;
  }

 private:
  template <typename T>
  static T take(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace windowtest
