// The shell's four small dialogs: the close prompt, the FOLX reminder, the
// delete-page prompt and About. Each is a fixed 472 x 162 dialog without
// caption buttons, with a picture at the left, its texts, and a row of
// buttons whose results are the codes below. Escape answers Cancel (No for
// the delete-page prompt). Each is asked through a static call that shows it
// modally over `parent` and turns its result into a typed answer.
#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QLabel;

namespace window {

// The base of the four: the picture, the text column and the button row.
class PromptDialog : public QDialog {
  Q_OBJECT

 public:
  // The result that Escape gives.
  int escapeResult() const { return escapeResult_; }

  void reject() override;  // Escape: done(escapeResult())

 protected:
  PromptDialog(QWidget* parent, const QString& caption, const QString& iconName);

  // A button that closes the dialog with `result`.
  struct Button {
    QString text;
    QString objectName;
    int result;
    bool isDefault = false;
  };

  // Adds a line of text (word-wrapped) under the ones before.
  QLabel* addText(const QString& text, const QString& objectName, bool bold = false);

  // Adds the buttons left to right, sets what Escape gives and fixes the
  // dialog's size: the classic size, larger only when the desktop's font needs it.
  void setButtons(std::initializer_list<Button> buttons, int escapeResult);

 private:
  QBoxLayout* texts_ = nullptr;
  QBoxLayout* buttons_ = nullptr;
  int escapeResult_ = 0;
};

enum class CloseSaveAnswer { Save, DontSave, Cancel };

// Asked before a changed document is closed: save it as FOLX first? The
// question names the document (its file name; "this document" when empty).
class CloseSavePrompt : public PromptDialog {
  Q_OBJECT

 public:
  enum Result { SaveResult = 100, DontSaveResult = 101, CancelResult = 102 };

  explicit CloseSavePrompt(QWidget* parent = nullptr, const QString& documentName = {});

  static CloseSaveAnswer ask(QWidget* parent, const QString& documentName = {});
};

// Shown before Save writes a FOLX package, unless switched off.
class FolxReminder : public PromptDialog {
  Q_OBJECT

 public:
  enum Result { DontRemindResult = 100, CancelResult = 101, IKnowResult = 102 };

  explicit FolxReminder(QWidget* parent = nullptr);

  // True to go on saving. `dontRemindAgain` (may be null) is set when the
  // answer says what the switch becomes: true for "Don't remind", false for
  // "I know"; it is left alone on Cancel.
  static bool ask(QWidget* parent, bool* dontRemindAgain);
};

// Asked before the current page is deleted; the question names the page by
// its number (1 on; "this page" for 0).
class DeletePagePrompt : public PromptDialog {
  Q_OBJECT

 public:
  enum Result { NoResult = 100, YesResult = 101 };

  explicit DeletePagePrompt(QWidget* parent = nullptr, int pageNumber = 0);

  // True only for "Delete"; "Cancel" and Escape keep the page.
  static bool ask(QWidget* parent, int pageNumber = 0);
};

struct AboutInfo {
  QString version;  // the program's version, e.g. "0.1.0"
  QString home;     // the maker's home page address
  QString support;  // the support mail address
};

// The program's name, version, maker, home page and support address.
class AboutDialog : public PromptDialog {
  Q_OBJECT

 public:
  enum Result { OkResult = 1 };

  AboutDialog(QWidget* parent, const AboutInfo& info);

  static void show(QWidget* parent, const AboutInfo& info);
};

}  // namespace window
