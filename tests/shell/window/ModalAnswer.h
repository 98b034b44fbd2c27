// Answers the next modal dialog from inside its event loop: the test sets the
// answer up, then calls the code that runs the dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace testing_window {

inline void whenModal(std::function<void(QDialog*)> answer, int attemptsLeft = 200) {
  QTimer::singleShot(10, [answer = std::move(answer), attemptsLeft]() mutable {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog) {
      answer(dialog);
    } else if (attemptsLeft > 0) {
      whenModal(std::move(answer), attemptsLeft - 1);
    }
  });
}

}  // namespace testing_window
