// The EDIT tab's font controls over the selected text of the current text
// block: font name and size, bold, italic, underline, colour, the three
// alignments and the two size steps. They are enabled while a range of text
// is selected (selectionReported); the caret or the selection of the block
// being edited is shown in them: its family and size, bold, italic and
// underline checked as the text there is, the paragraph's alignment. The
// font name applies on Enter or a choice from its list, never while typed.
// Main thread only.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>

namespace document {
class DocumentController;
}

namespace richtext {
class RichTextEdit;
}

namespace views {
class TextBlockView;
}

namespace window {

class EditHistory;
class Ribbon;
class WindowPrompts;
class PageSelection;

class TextFormatting : public QObject {
  Q_OBJECT
 public:
  enum Style { Bold = 1, Italic = 2, Underline = 4 };

  TextFormatting(document::DocumentController& controller, PageSelection& selection, Ribbon& ribbon,
                 WindowPrompts& prompts, EditHistory& history, QWidget& window, QObject* parent);

  // A range of `block`'s text is selected: every control on, showing the
  // selection's family and size. Ignored while a font is being applied.
  void selectionReported(views::TextBlockView& block);
  // The caret of `block` moved: the controls show the formats there.
  void caretReported(views::TextBlockView& block);
  // Every control off (start, View, a click on empty page area).
  void disableAll();
  // The style, alignment and size-step commands act: a text is being
  // edited (since its selection was reported); the steps stop at the
  // smallest and largest sizes they reached.
  bool formatsEnabled() const { return formatsEnabled_; }
  bool canGrowFont() const { return canGrow_; }
  bool canShrinkFont() const { return canShrink_; }
  // Edit: the font name and the size box off, the buttons as they were.
  void editModeEntered();
  void setDocumentOpen(bool open) { documentOpen_ = open; }

  // The commands, on the current text block's selection; each change is a
  // step of the edit history.
  void toggleStyle(Style style);
  void align(Qt::Alignment alignment);
  void setColor(const QColor& color);  // the button's colour, applied
  QColor color() const { return color_; }
  void chooseMoreColors();
  // `family` chosen in the font name (from its list, or typed and Enter).
  void fontNameChosen(const QString& family);
  void sizeTextChanged();
  void growFont();
  void shrinkFont();

  // The sizes offered for `family`: the usual list for a scalable family,
  // else the family's own sizes.
  static QList<int> sizesFor(const QString& family);

 protected:
  // The size box takes only digits, Backspace and ".".
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  richtext::RichTextEdit* currentEdit() const;
  // `change` run on the current block's edit as the step `text` (nothing
  // without a current text block).
  void applyToSelection(const QString& text, const std::function<void(richtext::RichTextEdit&)>& change);
  void fillSizes(const QString& family, int size);
  // The controls show the formats at `edit`'s caret or selection; nothing
  // is applied meanwhile.
  void showFormats(const richtext::RichTextEdit& edit);
  // The font name shows `family`, whether the list has it or not.
  void showFamily(const QString& family);
  void showColor();

  document::DocumentController& controller_;
  PageSelection& selection_;
  Ribbon& ribbon_;
  WindowPrompts& prompts_;
  EditHistory& history_;
  QWidget& window_;
  QColor color_ = Qt::black;
  bool documentOpen_ = false;
  bool formatsEnabled_ = false;
  bool canGrow_ = false;
  bool canShrink_ = false;
  bool updatingControls_ = false;  // the controls show a font: no change is applied
  bool applyingFont_ = false;      // a font is being applied: no report updates the controls
};

}  // namespace window
