#include "shell/window/WindowRun.h"

#include "shell/window/MainWindow.h"
#include "shell/window/SkinIcons.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace window {

void applyWindowLook(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QColor green(0x21, 0x73, 0x46);  // the accent: tabs, selections, the FILE button
  QPalette palette = app.style()->standardPalette();
  palette.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF5, 0xF0));
  palette.setColor(QPalette::Highlight, green);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, green);
  palette.setColor(QPalette::Button, QColor(0xFA, 0xFA, 0xFA));
  app.setPalette(palette);
  app.setWindowIcon(SkinIcons::icon(QStringLiteral("quillmark")));
  // The ribbon as office suites draw it: white groups under a row of flat
  // tabs, the FILE button in the accent colour.
  app.setStyleSheet(QStringLiteral(
      "#ribbon { background: white; border-bottom: 1px solid #d4d4d4; }"
      "#ribbonTabRow { background: white; }"
      "#fileButton { background: #217346; color: white; font-weight: bold; border: none;"
      " padding: 5px 8px; }"
      "#fileButton:hover { background: #2a8a55; }"
      "#ribbonTabs::tab { background: white; color: #444; border: 1px solid transparent;"
      " border-bottom: none; padding: 5px 14px; margin-top: 2px; }"
      "#ribbonTabs::tab:selected { color: #217346; border-color: #d4d4d4; }"
      "#ribbonTabs::tab:disabled { color: #a0a0a0; }"
      "#ribbonTabs::tab:hover:!selected:enabled { color: #217346; }"
      "#ribbonPages { background: white; border-top: 1px solid #d4d4d4; }"
      "#ribbonPage, #ribbonPageGroups { background: white; }"
      "#ribbonGroupCaption { color: #666; font-size: 8pt; }"
      "#ribbonSeparator { color: #e1e1e1; }"
      "#thumbnailList { background: #f3f3f3; border: none; border-right: 1px solid #d4d4d4; }"
      "#statusBar { background: #217346; color: white; }"
      "#statusBar QLabel { color: white; }"
      // The status bar's buttons stand out from the green as light buttons;
      // a disabled one is flat, its icon greyed by the style.
      "#statusBar QToolButton { color: #1e1e1e; background: #f3f3f3; border: 1px solid #f3f3f3;"
      " border-radius: 3px; }"
      "#statusBar QToolButton:hover { background: white; border-color: white; }"
      "#statusBar QToolButton:pressed { background: #d4d4d4; border-color: #d4d4d4; }"
      "#statusBar QToolButton:disabled { color: #8fbfa4; background: transparent;"
      " border: 1px solid #4d8f6b; }"));
}

int runWindow(QApplication& app, const QString& file) {
  applyWindowLook(app);
  WindowOptions options;
  options.commandLineFile = file;
  // Any non-empty value turns this on, even "0"; an unset or empty variable leaves it off.
  options.quitAfterFirstPage = !qEnvironmentVariableIsEmpty("QUILLMARK_QUIT_AFTER_FIRST_PAGE");
  // The window lives on the stack, so it outlasts the event loop and is destroyed as this function
  // returns.
  MainWindow window(options);
  window.show();
  return QApplication::exec();
}

}  // namespace window
