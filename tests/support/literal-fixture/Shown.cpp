// A source the text check reads: one text escapes tr(), on line 7.
// "A comment's words." are not code.
#include "shell/window/Some Header.h"

void show(Widget& w) {
  w.setText(tr("Save"));
  w.setToolTip(QStringLiteral("Save As"));
  w.setStatusTip(QCoreApplication::translate("Window", "Save the document "
                                                        "as a package."));
  w.setStyleSheet(QStringLiteral("#bar { color: white; }"));
  w.setObjectName(QStringLiteral("saveAsButton"));
  w.setFont(QFont(QStringLiteral("Arial")));
  static const char* const kinds[] = {QT_TRANSLATE_NOOP("Window", "Portable Network Graphic")};
}
