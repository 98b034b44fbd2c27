/*
 * Answers the program's dialogs as a user would and checks the results, then inspects dialogs that
 * are built but not run. The static ask() and show() calls block until the dialog closes, so each
 * is preceded by whenModal(), whose callback runs inside the dialog's own event loop. Table rows
 * hold an Answer, which give() turns into that callback and nameOf() into a label for failures.
 * Callbacks may capture locals by reference, because those locals live until the blocking call has
 * returned.
 */
#include "shell/window/Dialogs.h"

#include "ModalAnswer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_window::whenModal;

// How a test answers a dialog: a click on a named button, or a key.
struct Answer {
  const char* button;  // null: press `key` instead
  Qt::Key key = Qt::Key_unknown;
};

// The answer is captured by value because the returned function runs later, when the parameter is
// gone. The inner lambda returns nothing, as ASSERT_NE requires.
std::function<void(QDialog*)> give(Answer answer) {
  return [answer](QDialog* dialog) {
    if (answer.button) {
      auto* button = dialog->findChild<QPushButton*>(answer.button);
      ASSERT_NE(button, nullptr) << answer.button;
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(dialog, answer.key);
    }
  };
}

// Every key other than Escape is labelled Return, which fits because the tables use only those two
// keys.
const char* nameOf(const Answer& answer) {
  return answer.button ? answer.button : answer.key == Qt::Key_Escape ? "Escape" : "Return";
}

TEST(Dialogs, ClosePromptAnswers) {
  // The two keys stand for buttons: Escape must give the same answer as Cancel, and Return the
  // same as Save.
  const std::pair<Answer, window::CloseSaveAnswer> cases[] = {
      {{"saveButton"}, window::CloseSaveAnswer::Save},
      {{"dontSaveButton"}, window::CloseSaveAnswer::DontSave},
      {{"cancelButton"}, window::CloseSaveAnswer::Cancel},
      {{nullptr, Qt::Key_Escape}, window::CloseSaveAnswer::Cancel},
      {{nullptr, Qt::Key_Return}, window::CloseSaveAnswer::Save},
  };
  for (const auto& [answer, expected] : cases) {
    whenModal(give(answer));
    EXPECT_EQ(window::CloseSavePrompt::ask(nullptr), expected) << nameOf(answer);
  }
}

TEST(Dialogs, FolxReminderAnswers) {
  struct Case {
    Answer answer;
    bool goOn;
    bool flagBefore;
    bool flagAfter;  // what the switch becomes; left alone on Cancel
  };
  // The answers that go on start with the flag opposite to its expected end, so a flag that was
  // never written would fail. The two ways to cancel start from true and from false, so a cancel
  // that wrote either value would be caught.
  const Case cases[] = {
      {{"dontRemindButton"}, true, false, true},
      {{"iKnowButton"}, true, true, false},
      {{"cancelButton"}, false, true, true},
      {{nullptr, Qt::Key_Escape}, false, false, false},
      {{nullptr, Qt::Key_Return}, true, true, false},
  };
  for (const Case& c : cases) {
    bool flag = c.flagBefore;
    whenModal(give(c.answer));
    EXPECT_EQ(window::FolxReminder::ask(nullptr, &flag), c.goOn) << nameOf(c.answer);
    EXPECT_EQ(flag, c.flagAfter) << nameOf(c.answer);
  }
  // This answer is one that sets the flag when there is one, so it would meet the null pointer.
  whenModal(give({"dontRemindButton"}));
  EXPECT_TRUE(window::FolxReminder::ask(nullptr, nullptr));  // the flag is optional
}

TEST(Dialogs, DeletePagePromptAnswers) {
  // Return confirms the deletion, so Delete is the default button; Escape keeps the page.
  const std::pair<Answer, bool> cases[] = {
      {{"yesButton"}, true},
      {{"noButton"}, false},
      {{nullptr, Qt::Key_Escape}, false},
      {{nullptr, Qt::Key_Return}, true},
  };
  for (const auto& [answer, expected] : cases) {
    whenModal(give(answer));
    EXPECT_EQ(window::DeletePagePrompt::ask(nullptr), expected) << nameOf(answer);
  }
}

// Waits for the dialog to take the keyboard; a dialog that never does is
// closed, so that the test fails instead of waiting for ever.
bool active(QDialog* dialog) {
  // Runs events while it waits, up to Qt's default time limit. Keys sent before the window is
  // active might find no widget with the focus.
  if (QTest::qWaitForWindowActive(dialog)) return true;
  ADD_FAILURE() << "the dialog never became active";
  // Ends the dialog's loop so that the blocked ask() returns; callers must then send no more keys,
  // hence the false.
  dialog->reject();
  return false;
}

// Without a mouse: Tab moves along the buttons from the default one, and
// Return or Space answers with the button that has the focus (not with the
// default one).
TEST(Dialogs, TheKeyboardReachesEveryButton) {
  struct Case {
    int tabs;
    Qt::Key key;
    const char* focused;  // the button Tab has reached
    window::CloseSaveAnswer expected;
  };
  // Tab goes from Save to Don't Save to Cancel, and the third Tab comes back to Save. Return after
  // one or two Tabs must not give Save, which is what the default button would answer.
  const Case cases[] = {
      {0, Qt::Key_Return, "saveButton", window::CloseSaveAnswer::Save},
      {1, Qt::Key_Return, "dontSaveButton", window::CloseSaveAnswer::DontSave},
      {1, Qt::Key_Space, "dontSaveButton", window::CloseSaveAnswer::DontSave},
      {2, Qt::Key_Return, "cancelButton", window::CloseSaveAnswer::Cancel},
      {3, Qt::Key_Space, "saveButton", window::CloseSaveAnswer::Save},  // round again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabs << " tabs, then " << (c.key == Qt::Key_Space ? "Space" : "Return"));
    QString focused;
    // Only stored here; it runs during ask() below, so `c` and `focused` are still alive when it
    // uses them.
    whenModal([&](QDialog* dialog) {
      if (!active(dialog)) return;
      // The focus widget is looked up again for each key, since every Tab moves it.
      for (int i = 0; i < c.tabs; ++i) QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
      QWidget* focus = dialog->focusWidget();
      // The name has to be read before the key is sent, because that key closes the dialog.
      focused = focus ? focus->objectName() : QString();
      QTest::keyClick(focus ? focus : dialog, c.key);
    });
    EXPECT_EQ(window::CloseSavePrompt::ask(nullptr, QStringLiteral("Flyer.pub")), c.expected);
    EXPECT_EQ(focused, c.focused);
  }
  // The reminder's default is its last button; the page prompt's too.
  bool dontRemind = false;
  whenModal([](QDialog* dialog) {
    if (!active(dialog)) return;
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);  // round to Don't remind
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(window::FolxReminder::ask(nullptr, &dontRemind));
  EXPECT_TRUE(dontRemind);
  whenModal([](QDialog* dialog) {
    if (!active(dialog)) return;
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Backtab);  // back to Cancel
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
  });
  // Return on the default button would give true, so false shows that the focused Cancel button
  // answered.
  EXPECT_FALSE(window::DeletePagePrompt::ask(nullptr, 2));
}

TEST(Dialogs, CaptionsButtonsAndFixedSize) {
  window::CloseSavePrompt close;
  window::FolxReminder reminder;
  window::DeletePagePrompt deletePage;
  window::AboutDialog about(nullptr, {"1.2.3", "https://example.org/", "help@example.org"});
  // The captions are compared in the order findChildren() returns the buttons, so this fixes the
  // order in which they were added as well as their texts.
  const std::tuple<QDialog*, const char*, QStringList> cases[] = {
      {&close, "Close", {"Save", "Don't Save", "Cancel"}},
      {&reminder, "FOLX Document", {"Don't remind", "Cancel", "I know"}},
      {&deletePage, "Delete Page", {"Cancel", "Delete"}},
      {&about, "About Quillmark", {"OK"}},
  };
  for (const auto& [dialog, caption, buttons] : cases) {
    EXPECT_EQ(dialog->windowTitle(), caption);
    QStringList texts;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) texts << button->text();
    EXPECT_EQ(texts, buttons) << caption;
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << caption;
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << caption;
    // Only lower bounds, since the exact size can depend on the font.
    EXPECT_GE(dialog->width(), 472) << caption;
    EXPECT_GE(dialog->height(), 162) << caption;
  }
}

TEST(Dialogs, QuestionsNameTheDocumentAndThePage) {
  // The name goes into the question unchanged, so the ampersand is neither dropped nor doubled. An
  // empty name gives "this document" instead of a gap.
  const std::pair<QString, QString> closeCases[] = {
      {"Flyer.pub", "Save the changes to Flyer.pub before closing?"},
      {"a & b.folx", "Save the changes to a & b.folx before closing?"},
      {"", "Save the changes to this document before closing?"},
  };
  for (const auto& [name, question] : closeCases) {
    window::CloseSavePrompt close(nullptr, name);
    EXPECT_EQ(close.findChild<QLabel*>("questionText")->text(), question) << name.toStdString();
  }
  // The page number is shown as passed, with nothing added: 1 gives "page 1". With 0 the question
  // speaks of "this page".
  const std::pair<int, QString> deleteCases[] = {
      {1, "Delete page 1?"},
      {12, "Delete page 12?"},
      {0, "Delete this page?"},
  };
  for (const auto& [page, question] : deleteCases) {
    window::DeletePagePrompt deletePage(nullptr, page);
    EXPECT_EQ(deletePage.findChild<QLabel*>("questionText")->text(), question) << page;
  }
}

TEST(Dialogs, AboutShowsTheVersionAndSafeLinks) {
  struct Case {
    const char* home;
    const char* support;
    const char* homeHtml;
    const char* supportHtml;
  };
  const Case cases[] = {
      {"https://example.org/q", "help@example.org",
       "<a href=\"https://example.org/q\">https://example.org/q</a>",
       "<a href=\"mailto:help@example.org\">help@example.org</a>"},
      {"file:///etc/passwd", "x@y.org\" onclick=\"", "file:///etc/passwd",
       "x@y.org&quot; onclick=&quot;"},
      {"/usr/bin/xterm", "not a mail", "/usr/bin/xterm", "not a mail"},
  };
  for (const Case& c : cases) {
    window::AboutDialog about(nullptr, {"1.2.3", c.home, c.support});
    EXPECT_EQ(about.findChild<QLabel*>("versionText")->text(), "V 1.2.3");
    // Compares the label's raw markup, so both the link target and the visible text are checked.
    EXPECT_EQ(about.findChild<QLabel*>("homeText")->text(), QString("Home: ") + c.homeHtml);
    EXPECT_EQ(about.findChild<QLabel*>("supportText")->text(), QString("Support: ") + c.supportHtml);
  }
  // show() has no result to compare, so the callback records that it ran; reaching the check after
  // show() means the dialog was closed by the button or by Escape.
  for (const Answer& answer : {Answer{"okButton"}, Answer{nullptr, Qt::Key_Escape}}) {
    bool closed = false;
    // `closed` is captured by reference so the test can read it afterwards, while the answer is
    // copied.
    whenModal([&closed, answer](QDialog* dialog) {
      give(answer)(dialog);
      closed = true;
    });
    window::AboutDialog::show(nullptr, {"1.2.3", "https://example.org/", "help@example.org"});
    EXPECT_TRUE(closed) << nameOf(answer);
  }
}

}  // namespace
