#include "shell/window/WindowActions.h"

#include "shell/window/SkinIcons.h"

#include <QAction>
#include <QWidget>

namespace window {

namespace {

QList<QKeySequence> keys(std::initializer_list<QKeySequence> wanted,
                         QKeySequence::StandardKey standard = QKeySequence::UnknownKey) {
  QList<QKeySequence> all = QKeySequence::keyBindings(standard);
  for (const QKeySequence& k : wanted)
    if (!all.contains(k)) all << k;
  return all;
}

}  // namespace

WindowActions::WindowActions(QWidget& window) : QObject(&window) {
  const auto make = [&](const char* name, const QString& text, const QString& hint, const char* icon,
                        const QList<QKeySequence>& shortcuts = {}) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (icon) action->setIcon(SkinIcons::icon(QLatin1String(icon)));
    action->setShortcuts(shortcuts);
    window.addAction(action);
    return action;
  };
  // Texts by the class they belong to, for the translations.
  open = make("openAction", tr("Open"), tr("Open"), "open", keys({}, QKeySequence::Open));
  save = make("saveAction", tr("Save"), tr("Save"), "save", keys({}, QKeySequence::Save));
  saveAs = make("saveAsAction", tr("Save As..."), tr("Save As..."), nullptr,
                keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
  print = make("printAction", tr("Print"), tr("Print"), "print", keys({}, QKeySequence::Print));
  close = make("closeAction", tr("Close"), tr("Close"), "close", keys({QKeySequence(Qt::CTRL | Qt::Key_W)}));
  exit = make("exitAction", tr("Exit"), tr("Exit"), "exit", keys({QKeySequence(Qt::CTRL | Qt::Key_Q)}));
  about = make("aboutAction", tr("About"), tr("About Quillmark"), "about", keys({QKeySequence(Qt::Key_F1)}));
  ribbonFocus = make("ribbonFocusAction", tr("Ribbon"), tr("Move the keyboard focus to the ribbon"), nullptr,
                     keys({QKeySequence(Qt::Key_F10)}));

  undo = make("undoAction", tr("Undo"), tr("Undo the last change (Ctrl+Z)"), "undo",
              keys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, QKeySequence::Undo));
  redo = make("redoAction", tr("Redo"), tr("Redo the last change undone (Ctrl+Y)"), "redo",
              keys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                   QKeySequence::Redo));
  cut = make("cutAction", tr("Cut"), tr("Cut the selected object"), "cut", keys({}, QKeySequence::Cut));
  copy = make("copyAction", tr("Copy"), tr("Copy the selected object"), "copy", keys({}, QKeySequence::Copy));
  paste = make("pasteAction", tr("Paste"), tr("Paste from the clipboard"), "paste", keys({}, QKeySequence::Paste));
  // The page takes the Delete key itself (a text being edited keeps it):
  // the shortcut here only names the key.
  deleteObject = make("deleteAction", tr("Delete"), tr("Delete the selected object"), "delete",
                      keys({}, QKeySequence::Delete));
  deleteObject->setShortcutContext(Qt::WidgetShortcut);
  viewMode = make("viewAction", tr("View"), tr("View document"), "view");
  editMode = make("editAction", tr("Edit"), tr("Edit document"), "edit");
  addText = make("addTextAction", tr("Add Text"), tr("Insert new text to the document"), "add-text");
  addImage = make("addImageAction", tr("Add Image"), tr("Insert picture to the document"), "add-image");
  rotate = make("rotateAction", tr("Rotate"), tr("Click here to rotate object"), "rotate");
  remove = make("removeAction", tr("Remove"), tr("Remove the selected object"), "remove");
  bringForward = make("bringForwardAction", tr("Bring Forward"), tr("Bring the selected object one step forward"),
                      nullptr);
  sendBackward = make("sendBackwardAction", tr("Send Backward"), tr("Send the selected object one step backward"),
                      nullptr);
  bold = make("boldAction", tr("Bold"), tr("Make the selected text bold"), "bold", keys({}, QKeySequence::Bold));
  italic = make("italicAction", tr("Italic"), tr("Italicize the selected text"), "italic",
                keys({}, QKeySequence::Italic));
  underline = make("underlineAction", tr("Underline"), tr("Underline the selected text"), "underline",
                   keys({}, QKeySequence::Underline));
  alignLeft = make("alignLeftAction", tr("Align Left"), tr("Align the selected text left"), "align-left");
  alignCenter = make("alignCenterAction", tr("Center"), tr("Align the selected text center"), "align-center");
  alignRight = make("alignRightAction", tr("Align Right"), tr("Align the selected text right"), "align-right");
  // They show the formats of the text at the caret: checked where it has them.
  for (QAction* a : {bold, italic, underline, alignLeft, alignCenter, alignRight}) a->setCheckable(true);
  growFont = make("growFontAction", tr("Grow Font"), tr("Increase the font size"), "font-grow");
  shrinkFont = make("shrinkFontAction", tr("Shrink Font"), tr("Decrease the font size"), "font-shrink");

  insertPage = make("insertPageAction", tr("Insert"), tr("Insert a new page"), "insert-page");
  deletePage = make("deletePageAction", tr("Delete"), tr("Delete the current page"), "delete-page");
  pageDown = make("pageDownAction", tr("Down"), tr("Move the current page down"), "page-down");
  pageUp = make("pageUpAction", tr("Up"), tr("Move the current page up"), "page-up");
  thumbnails = make("thumbnailsAction", tr("Thumbnails"), tr("Show or hide the page thumbnails"), "thumbnails");
  thumbnails->setCheckable(true);
  thumbnails->setChecked(true);

  toPdf = make("toPdfAction", tr("To PDF"), tr("Convert your Publisher file to Adobe PDF file"), "pdf");
  toWord = make("toWordAction", tr("To Word"), tr("Convert your Publisher file to Microsoft Word file"), "word");
  toPowerPoint = make("toPowerPointAction", tr("To PowerPoint"),
                      tr("Convert your Publisher file to Microsoft PowerPoint file"), "powerpoint");
  toImage = make("toImageAction", tr("To Image"), tr("Convert your Publisher file to image file"), "image");

  zoomIn = make("zoomInAction", tr("Zoom In"), tr("Zoom in"), nullptr,
                keys({QKeySequence(Qt::CTRL | Qt::Key_Equal)}, QKeySequence::ZoomIn));
  zoomOut = make("zoomOutAction", tr("Zoom Out"), tr("Zoom out"), nullptr, keys({}, QKeySequence::ZoomOut));
  actualSize = make("actualSizeAction", tr("Actual Size"), tr("Show the page at its actual size"), nullptr,
                    keys({QKeySequence(Qt::CTRL | Qt::Key_0)}));
  firstPage = make("firstPageAction", tr("First page"), tr("First page"), "first-page");
  previousPage = make("previousPageAction", tr("Previous page"), tr("Previous page"), "previous-page");
  nextPage = make("nextPageAction", tr("Next page"), tr("Next page"), "next-page");
  lastPage = make("lastPageAction", tr("Last page"), tr("Last page"), "last-page");

  update(State{});
}

QList<QAction*> WindowActions::all() const {
  return {open,     save,        saveAs,     print,      close,       exit,       about,      ribbonFocus,
          undo,     redo,        cut,        copy,       paste,       deleteObject, viewMode, editMode,
          addText,  addImage,    rotate,     remove,     bringForward, sendBackward, bold,        italic,     underline,  alignLeft,
          alignCenter, alignRight, growFont, shrinkFont, insertPage,  deletePage, pageDown,   pageUp,
          thumbnails, toPdf,     toWord,     toPowerPoint, toImage,   zoomIn,     zoomOut,    actualSize,
          firstPage, previousPage, nextPage, lastPage};
}

void WindowActions::update(const State& s) {
  const bool free = !s.busy;
  // The quick-access buttons and the application's commands act without a
  // document too (Save and Print then do nothing, as their buttons always
  // showed enabled); everything else needs one.
  for (QAction* a : {open, save, saveAs, print, close, exit, about, ribbonFocus}) a->setEnabled(free);
  const bool doc = s.documentOpen && free;
  const bool edit = doc && s.editMode;
  undo->setEnabled(doc && s.canUndo);
  redo->setEnabled(doc && s.canRedo);
  cut->setEnabled(doc && s.objectSelected);
  copy->setEnabled(doc && s.objectSelected);
  paste->setEnabled(doc && s.canPaste);
  viewMode->setEnabled(edit);
  editMode->setEnabled(doc && !s.editMode);
  addText->setEnabled(edit);
  addImage->setEnabled(edit);
  remove->setEnabled(edit && s.objectCurrent);
  deleteObject->setEnabled(edit && s.objectCurrent);
  rotate->setEnabled(edit && s.objectCurrent && s.objectRotates);
  bringForward->setEnabled(edit && s.canBringForward);
  sendBackward->setEnabled(edit && s.canSendBackward);
  for (QAction* a : {bold, italic, underline, alignLeft, alignCenter, alignRight})
    a->setEnabled(doc && s.formatsEnabled);
  growFont->setEnabled(doc && s.formatsEnabled && s.canGrowFont);
  shrinkFont->setEnabled(doc && s.formatsEnabled && s.canShrinkFont);
  insertPage->setEnabled(doc);
  deletePage->setEnabled(doc && s.pages > 1);
  pageUp->setEnabled(doc && (s.page > 0 || (s.upAtOpen && s.pages > 1)));
  pageDown->setEnabled(doc && s.page >= 0 && s.page < s.pages - 1);
  thumbnails->setEnabled(doc);
  for (QAction* a : {toPdf, toWord, toPowerPoint, toImage, zoomIn, zoomOut, actualSize}) a->setEnabled(doc);
  // Where a page button leads nowhere it is off.
  firstPage->setEnabled(doc && s.page > 0);
  previousPage->setEnabled(doc && s.page > 0);
  nextPage->setEnabled(doc && s.page >= 0 && s.page < s.pages - 1);
  lastPage->setEnabled(doc && s.page >= 0 && s.page < s.pages - 1);
}

void WindowActions::refresh() {
  if (source_) update(source_());
}

}  // namespace window
