/*
 * Links the ribbon's font controls with the current text block, in both directions. From ribbon to
 * text, a command reads the edit's format, changes it and writes it back through
 * applyToSelection(), which records it as one history step. From text to ribbon, a report of a
 * selection or caret leads to showFormats(). Two flags stop these paths from feeding each other:
 * updatingControls_ keeps a shown value from being applied, and applyingFont_ keeps reports from
 * altering the controls while a font name is applied. Font size goes through the size box, whose
 * text change is what applies it.
 */
#include "shell/window/TextFormatting.h"

#include "document/DocumentController.h"
#include "shell/window/EditHistory.h"
#include "shell/window/PageSelection.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowActions.h"
#include "shell/window/WindowPrompts.h"
#include "views/TextBlockView.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace window {

namespace {

// Limits for applied sizes and for the grow and shrink steps, both ends included.
constexpr int kSmallestSize = 4;
constexpr int kLargestSize = 100;

// The size box's text as a whole number; nullopt when it is not one.
std::optional<int> sizeText(const QComboBox& box) {
  bool ok = false;
  const int n = box.currentText().trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

TextFormatting::TextFormatting(document::DocumentController& controller, PageSelection& selection, Ribbon& ribbon,
                               WindowPrompts& prompts, EditHistory& history, QWidget& window, QObject* parent)
    : QObject(parent),
      controller_(controller),
      selection_(selection),
      ribbon_(ribbon),
      prompts_(prompts),
      history_(history),
      window_(window) {
  // Uses triggered and not toggled: the setChecked() calls in showFormats() emit toggled only, so
  // showing a format does not apply it.
  connect(ribbon_.actions().bold, &QAction::triggered, this, [this] { toggleStyle(Bold); });
  connect(ribbon_.actions().italic, &QAction::triggered, this, [this] { toggleStyle(Italic); });
  connect(ribbon_.actions().underline, &QAction::triggered, this, [this] { toggleStyle(Underline); });
  connect(ribbon_.actions().alignLeft, &QAction::triggered, this, [this] { align(Qt::AlignLeft); });
  connect(ribbon_.actions().alignCenter, &QAction::triggered, this, [this] { align(Qt::AlignHCenter); });
  connect(ribbon_.actions().alignRight, &QAction::triggered, this, [this] { align(Qt::AlignRight); });
  connect(ribbon_.colorButton, &QToolButton::clicked, this, [this] { setColor(color_); });
  // The menu's entries are found by objectName, so the ribbon must have built the menu before this
  // constructor runs, and renaming an entry there disconnects it here.
  if (QMenu* colors = ribbon_.colorButton->menu()) {
    for (QAction* action : colors->actions()) {
      if (action->objectName() == QLatin1String("automaticColorAction"))
        connect(action, &QAction::triggered, this, [this] { setColor(Qt::black); });
      else if (action->objectName() == QLatin1String("moreColorsAction"))
        connect(action, &QAction::triggered, this, &TextFormatting::chooseMoreColors);
    }
  }
  // Typing in the font name applies nothing: Enter on a family of the list,
  // or a click in the list, applies that family.
  QFontComboBox& names = *ribbon_.fontNameBox;
  names.setInsertPolicy(QComboBox::NoInsert);
  // activated comes only from the user's choice, not from an index set in code, so showFamily()
  // does not apply a font.
  connect(&names, &QComboBox::activated, this,
          [this](int index) { fontNameChosen(ribbon_.fontNameBox->itemText(index)); });
  // Left with a name typed and not chosen: the box shows the text's family again.
  if (QLineEdit* line = names.lineEdit())
    connect(line, &QLineEdit::editingFinished, this, [this] {
      if (richtext::RichTextEdit* edit = currentEdit()) showFormats(*edit);
    });
  ribbon_.fontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  connect(ribbon_.fontSizeBox, &QComboBox::currentTextChanged, this, &TextFormatting::sizeTextChanged);
  connect(ribbon_.actions().growFont, &QAction::triggered, this, &TextFormatting::growFont);
  connect(ribbon_.actions().shrinkFont, &QAction::triggered, this, &TextFormatting::shrinkFont);
  // Key presses go to the box's line edit and not to the box, so the filter has to sit there.
  if (QLineEdit* line = ribbon_.fontSizeBox->lineEdit()) line->installEventFilter(this);
  showColor();
}

// Null when nothing is selected on the page, when the object is not a text block, or when the
// block has no edit; callers must check.
richtext::RichTextEdit* TextFormatting::currentEdit() const {
  views::PageObjectView* view = selection_.current();
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  return block && block->edit ? block->edit.get() : nullptr;
}

void TextFormatting::applyToSelection(const QString& text,
                                      const std::function<void(richtext::RichTextEdit&)>& change) {
  views::PageObjectView* view = selection_.current();
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  if (!block || !block->edit) return;
  // The change holds references to this call's locals, so it must run before recordTextChange()
  // returns and must not be kept for later.
  history_.recordTextChange(*block, text, [&] { change(*block->edit); });
}

void TextFormatting::selectionReported(views::TextBlockView& block) {
  if (applyingFont_ || !block.edit) return;
  for (QWidget* control : ribbon_.formattingControls())
    if (!control->isEnabled()) control->setEnabled(true);
  // Both steps become available whatever the size is; growFont() and shrinkFont() switch one off
  // when they reach a limit.
  formatsEnabled_ = canGrow_ = canShrink_ = true;
  showFormats(*block.edit);
  // Comes last, when the flags and check marks have their new values.
  ribbon_.actions().refresh();
}

// Unlike a selection, a caret move changes what the controls show but not whether they are
// enabled.
void TextFormatting::caretReported(views::TextBlockView& block) {
  if (applyingFont_ || !block.edit) return;
  showFormats(*block.edit);
}

void TextFormatting::showFamily(const QString& family) {
  QFontComboBox& names = *ribbon_.fontNameBox;
  const QSignalBlocker quiet(names);
  // MatchFixedString ignores case, so "arial" finds "Arial" and the list's spelling is shown. A
  // family not in the list is written into the edit field as it is.
  const int index = names.findText(family, Qt::MatchFixedString);
  if (index >= 0) names.setCurrentIndex(index);
  names.setEditText(index >= 0 ? names.itemText(index) : family);
}

void TextFormatting::showFormats(const richtext::RichTextEdit& edit) {
  const QTextCharFormat font = edit.charFormat(true);
  const Qt::Alignment alignment = edit.alignment();
  // Setting the size text below fires sizeTextChanged(), which returns at once while this flag is
  // set. Without it, showing a caret's size would apply that size to the text.
  updatingControls_ = true;
  showFamily(richtext::faceOf(font));
  ribbon_.fontSizeBox->setCurrentText(QString::number(richtext::pointsOf(font)));
  ribbon_.actions().bold->setChecked(richtext::isBold(font));
  ribbon_.actions().italic->setChecked(font.fontItalic());
  ribbon_.actions().underline->setChecked(font.fontUnderline());
  const bool centre = alignment & Qt::AlignHCenter;
  // Exactly one of the three marks ends up set: centre goes before right, and whatever is neither,
  // justified text included, counts as left.
  const bool right = !centre && (alignment & Qt::AlignRight);
  ribbon_.actions().alignCenter->setChecked(centre);
  ribbon_.actions().alignRight->setChecked(right);
  ribbon_.actions().alignLeft->setChecked(!centre && !right);
  updatingControls_ = false;
}

void TextFormatting::disableAll() {
  for (QWidget* control : ribbon_.formattingControls()) control->setEnabled(false);
  formatsEnabled_ = canGrow_ = canShrink_ = false;
  // No text at a caret: no format shown.
  const WindowActions& a = ribbon_.actions();
  for (QAction* format : {a.bold, a.italic, a.underline, a.alignLeft, a.alignCenter, a.alignRight})
    format->setChecked(false);
  ribbon_.actions().refresh();
}

void TextFormatting::editModeEntered() {
  ribbon_.fontSizeBox->setEnabled(false);
  ribbon_.fontNameBox->setEnabled(false);
}

void TextFormatting::toggleStyle(Style style) {
  // Indexed by the Style values 1, 2 and 4, so places 0 and 3 are only fillers. A new style needs
  // its step name at its own value.
  static const QString names[] = {{}, tr("Bold"), tr("Italic"), {},
                                  tr("Underline")};
  applyToSelection(names[style], [style](richtext::RichTextEdit& edit) {
    // The new style comes from the font read from the selection.
    QTextCharFormat font = edit.charFormat(true);
    switch (style) {
      case Bold: font.setFontWeight(richtext::isBold(font) ? QFont::Normal : QFont::Bold); break;
      case Italic: font.setFontItalic(!font.fontItalic()); break;
      case Underline: font.setFontUnderline(!font.fontUnderline()); break;
    }
    edit.setCharFormat(font, true);
  });
  // Reads the text again, so that the marks show the format it now has rather than the click.
  if (richtext::RichTextEdit* edit = currentEdit()) showFormats(*edit);
}

void TextFormatting::align(Qt::Alignment alignment) {
  applyToSelection(tr("Alignment"),
                   [alignment](richtext::RichTextEdit& edit) { edit.setAlignment(alignment); });
  if (richtext::RichTextEdit* edit = currentEdit()) showFormats(*edit);
}

void TextFormatting::setColor(const QColor& color) {
  // The colour is kept even when there is no text block to apply it to, so the button's next click
  // uses it.
  color_ = color;
  showColor();
  applyToSelection(tr("Font Color"), [&color](richtext::RichTextEdit& edit) {
    edit.setTextColor(color, true);
  });
}

void TextFormatting::chooseMoreColors() {
  const QColor chosen = prompts_.chooseColor(&window_, color_);
  // An invalid colour means nothing was chosen; the button and the text keep theirs.
  if (chosen.isValid()) setColor(chosen);
}

void TextFormatting::showColor() {
  // "A" over a bar of the button's colour.
  QPixmap picture(20, 20);
  // The picture has 20 rows: the letter is centred in the first 15 and the colour bar fills rows
  // 15 to 18.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  QFont letter = ribbon_.colorButton->font();
  letter.setBold(true);
  painter.setFont(letter);
  painter.setPen(ribbon_.colorButton->palette().color(QPalette::ButtonText));
  painter.drawText(QRect(0, 0, 20, 15), Qt::AlignCenter, QStringLiteral("A"));
  painter.fillRect(QRect(2, 15, 16, 4), color_);
  // Painting must end before the pixmap is made into an icon.
  painter.end();
  ribbon_.colorButton->setIcon(QIcon(picture));
  ribbon_.colorButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QList<int> TextFormatting::sizesFor(const QString& family) {
  // A family the font database has no sizes for also gets the usual list, so the box is not left
  // empty.
  if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::pointSizes(family).isEmpty())
    return {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  QList<int> sizes = QFontDatabase::pointSizes(family);
  // unique() removes only neighbouring duplicates, hence the sort: 12, 8, 12 becomes 8, 12.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

void TextFormatting::fillSizes(const QString& family, int size) {
  QComboBox& box = *ribbon_.fontSizeBox;
  {
    // Clearing and refilling change the current text, and each change would otherwise reach
    // sizeTextChanged() as if the user had picked a size. The final text is set with signals on
    // again.
    const QSignalBlocker quiet(box);
    box.clear();
    for (int s : sizesFor(family)) box.addItem(QString::number(s));
  }
  box.setCurrentText(QString::number(size));
}

void TextFormatting::fontNameChosen(const QString& family) {
  if (!documentOpen_ || updatingControls_ || family.isEmpty()) return;
  // Applying the font can make the edit report its selection or caret; those reports are ignored
  // until the size list has been rebuilt for the new family.
  applyingFont_ = true;
  if (richtext::RichTextEdit* edit = currentEdit()) {
    applyToSelection(tr("Font"), [&family](richtext::RichTextEdit& e) {
      QTextCharFormat font = e.charFormat(true);
      font.setFontFamilies(QStringList{family});
      e.setCharFormat(font, true);
    });
    // Read back from the edit, so the box shows the family the text really has after the change.
    const QTextCharFormat applied = edit->charFormat(true);
    updatingControls_ = true;
    showFamily(richtext::faceOf(applied));
    updatingControls_ = false;
    // The size set here equals the text's own, so the resulting sizeTextChanged() finds no
    // difference and records no second step.
    fillSizes(family, richtext::pointsOf(applied));
  } else {
    // Without a text block the list is still refilled for the family, with 8 shown;
    // sizeTextChanged() then has no edit to change.
    fillSizes(family, 8);
  }
  applyingFont_ = false;
}

// Runs on every change of the box's text, typed, picked or stepped. Typing "12" first gives "1",
// which is below 4 and is skipped, and then "12", which is applied. Typing "10.5" applies 10 on
// the way, and the unfinished "10." and the final text are not whole numbers and change nothing.
void TextFormatting::sizeTextChanged() {
  if (updatingControls_) return;
  richtext::RichTextEdit* edit = currentEdit();
  const QString text = ribbon_.fontSizeBox->currentText().trimmed();
  if (!edit || text.isEmpty() || text == QLatin1String("0")) return;
  // A text that is not a whole number (the filter lets "." through, and
  // text may be pasted) is not applied.
  const std::optional<int> size = sizeText(*ribbon_.fontSizeBox);
  if (!size || *size < kSmallestSize || *size > kLargestSize) return;
  QTextCharFormat font = edit->charFormat(true);
  // An unchanged size makes no history step.
  if (richtext::pointsOf(font) == *size) return;
  font.setFontPointSize(*size);
  applyToSelection(tr("Font Size"), [&font](richtext::RichTextEdit& e) { e.setCharFormat(font, true); });
}

void TextFormatting::growFont() {
  // A step up leaves room for a step down, so shrinking is allowed again before anything else.
  canShrink_ = true;
  ribbon_.actions().refresh();
  const std::optional<int> n = sizeText(*ribbon_.fontSizeBox);
  if (!n) return;
  // Only the box's text is changed; sizeTextChanged() applies it to the selection. From 99 the
  // text becomes 100, and since n still holds 99, n + 1 meets the limit and growing is switched
  // off.
  if (*n < kLargestSize) ribbon_.fontSizeBox->setCurrentText(QString::number(*n + 1));
  if (*n + 1 == kLargestSize) canGrow_ = false;
  ribbon_.actions().refresh();
}

void TextFormatting::shrinkFont() {
  canGrow_ = true;
  ribbon_.actions().refresh();
  const std::optional<int> n = sizeText(*ribbon_.fontSizeBox);
  if (!n) return;
  if (*n > kSmallestSize) ribbon_.fontSizeBox->setCurrentText(QString::number(*n - 1));
  // From 5 the box goes to 4, the smallest size, and shrinking is switched off until the next
  // growFont() or reported selection.
  if (*n - 1 == kSmallestSize) canShrink_ = false;
  ribbon_.actions().refresh();
}

bool TextFormatting::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == ribbon_.fontSizeBox->lineEdit()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys that type a printable character: only digits and "." pass.
    // Backspace and the other keys that type nothing printable keep working.
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
      return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace window
