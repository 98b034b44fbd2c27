#include "platform/richtext/RichEditItem.h"

#include "platform/richtext/PastedText.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// QRect::right() is left + width - 1, but the right edge of a Rect is exclusive. With left 10 and
// width 100 this gives 110, where QRect::right() would give 109.
Rect rectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

RichEditItem::RichEditItem(const QRect& box, QGraphicsItem* parent)
    : RichEditItem(std::make_unique<TextBox>(rectOf(box)), parent) {}

RichEditItem::RichEditItem(std::unique_ptr<TextBox> text, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), ownText_(std::move(text)), text_(ownText_.get()) {
  attachText();
}

RichEditItem::RichEditItem(TextBox& text, QPoint origin, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), text_(&text), origin_(origin) {
  attachText();
}

void RichEditItem::attachText() {
  setDocument(text_->document());
  setTextInteractionFlags(Qt::NoTextInteraction);
  setTextCursor(text_->cursor());
  relayout();
  // The text control (made with the document above) asks the item to show
  // its caret after every cursor change, which scrolls the views. Only
  // typing may do that.
  for (QObject* child : children()) {
    if (child->metaObject()->indexOfSignal("visibilityRequest(QRectF)") < 0) continue;
    QObject::disconnect(child, SIGNAL(visibilityRequest(QRectF)), this, nullptr);
    connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(followCaret(QRectF)));
    // What the control pastes itself (its context menu, a drop) comes in
    // as plain text; the paste keys go through the paste filter instead.
    if (child->metaObject()->indexOfProperty("acceptRichText") >= 0) child->setProperty("acceptRichText", false);
  }
}

void RichEditItem::followCaret(QRectF rect) {
  // keyInput_ is set only while sceneEvent() passes on a key or input-method event, so caret
  // changes made by the program do not get past this test.
  if (keyInput_ && hasFocus()) ensureVisible(rect, 0, 0);
}

RichEditItem::~RichEditItem() {
  // The text control outlives this body: it must not be left on the
  // TextBox's document, which goes first (or lives on with its owner).
  setDocument(new QTextDocument(this));
}

TextBox& RichEditItem::textAtCaret() const {
  // This moves the TextBox's cursor even for const queries such as charFormat(). Without it they
  // would answer for an older selection.
  text_->setCursor(textCursor());
  return *text_;
}

void RichEditItem::takeCaretFromText() { setTextCursor(text_->cursor()); }

// --- geometry -------------------------------------------------------------

void RichEditItem::setBox(const QRect& box) {
  // Must run before the box changes, while boundingRect() still gives the old area, so that the
  // scene can update its index and repaint what is uncovered.
  prepareGeometryChange();
  text_->setBox(rectOf(box));
  relayout();
}

int RichEditItem::textAreaWidth() const { return text_->textAreaWidth(); }

bool RichEditItem::setRotationDegrees(int degrees) {
  prepareGeometryChange();
  if (!text_->setRotation(degrees)) return false;
  relayout();
  return true;
}

void RichEditItem::relayout() {
  const QRect box = text_->box().toQRect();
  const qreal w = text_->textAreaWidth();
  const qreal h = text_->textAreaHeight();
  // Setting the width lays the whole document out again, even at the same
  // width: a box whose TextBox laid it out already keeps that layout.
  if (textWidth() != std::max<qreal>(w, 0)) setTextWidth(std::max<qreal>(w, 0));
  // The upright text area is turned about its centre, which sits on the box centre.
  setTransformOriginPoint(w / 2, h / 2);
  // The edit's angle turns the text counterclockwise. A box the page document
  // turns clockwise by r is given the angle 360 - r when it is placed, so its
  // text lines up with the frame the page background draws around it.
  QGraphicsItem::setRotation(-text_->rotation());
  setPos(origin_.x() + box.left() + box.width() / 2.0 - w / 2,
         origin_.y() + box.top() + box.height() / 2.0 - h / 2);
  update();
}

QRectF RichEditItem::boundingRect() const {
  // Follows the box and not the length of the text, so text that overflows does not enlarge the
  // item.
  return QRectF(0, 0, text_->textAreaWidth(), text_->textAreaHeight());
}

QPainterPath RichEditItem::shape() const {
  QPainterPath path;
  path.addRect(boundingRect());
  return path;
}

void RichEditItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  painter->save();
  painter->setClipRect(boundingRect(), Qt::IntersectClip);
  if (selectionShown_) {
    QGraphicsTextItem::paint(painter, option, widget);
  } else {
    // A fresh context carries no selection and no cursor position, so the text is drawn without
    // highlight or caret while the selection itself stays as it is.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = boundingRect();
    document()->documentLayout()->draw(painter, context);
  }
  painter->restore();
}

// --- input ----------------------------------------------------------------

void RichEditItem::setEditable(bool on) {
  editable_ = on;
  // Kept and set again so that switching editing on or off leaves caret and selection where they
  // were.
  const QTextCursor keep = textCursor();
  setTextInteractionFlags(on ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
  setTextCursor(keep);
}

void RichEditItem::setSelectionShown(bool shown) {
  selectionShown_ = shown;
  update();
}

void RichEditItem::focusInEvent(QFocusEvent* event) {
  QGraphicsTextItem::focusInEvent(event);
  emit focusGained();
}

bool RichEditItem::sceneEvent(QEvent* event) {
  // The clipboard's text comes in through the paste filter, so that rich
  // text from elsewhere brings only formats the text can keep.
  if (editable_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
    emit inputArriving();
    pasteFromClipboard();
    event->accept();
    return true;
  }
  if (editable_) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::InputMethod:
      case QEvent::GraphicsSceneDrop:
      case QEvent::GraphicsSceneMousePress:
      case QEvent::GraphicsSceneContextMenu:
        emit inputArriving();
        break;
      default:
        break;
    }
  }
  const int revision = document()->revision();
  const bool keys = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
  const bool wasKeyInput = std::exchange(keyInput_, keys);
  const bool handled = QGraphicsTextItem::sceneEvent(event);
  keyInput_ = wasKeyInput;
  if (document()->revision() != revision) emit edited();
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
      reportSelection();
      break;
    default:
      break;
  }
  return handled;
}

void RichEditItem::pasteFromClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return;
  const int revision = document()->revision();
  QTextCursor cursor = textCursor();
  if (!insertPasted(cursor, *data)) return;
  const bool wasKeyInput = std::exchange(keyInput_, true);
  setTextCursor(cursor);
  keyInput_ = wasKeyInput;
  if (document()->revision() != revision) emit edited();
  reportSelection();
}

void RichEditItem::reportSelection() {
  const QTextCursor c = textCursor();
  if (c.anchor() == reportedAnchor_ && c.position() == reportedPosition_) return;
  // Remembered even with selection events off, so switching them on later does not report an old
  // change.
  reportedAnchor_ = c.anchor();
  reportedPosition_ = c.position();
  if (!selectionEvents_) return;
  // Selecting characters 3 to 6 emits (3, 7), whichever end the caret is on.
  if (c.hasSelection()) emit selectionChanged(c.selectionStart(), c.selectionEnd());
  else emit caretMoved(c.position());
}

// --- text -----------------------------------------------------------------

int RichEditItem::textLength() const { return text_->textLength(); }

QString RichEditItem::text() const { return text_->text(); }

void RichEditItem::setText(const QString& text) {
  text_->setText(text);
  takeCaretFromText();
  reportSelection();
}

void RichEditItem::replaceSelection(const QString& text) {
  textAtCaret().replaceSelection(text);
  takeCaretFromText();
  reportSelection();
}

void RichEditItem::selectRange(int start, int length) {
  text_->selectRange(start, length);
  takeCaretFromText();
  reportSelection();
}

int RichEditItem::selectionStart() const { return textCursor().selectionStart(); }
int RichEditItem::selectionEnd() const { return textCursor().selectionEnd(); }

// --- formats --------------------------------------------------------------

void RichEditItem::setCharFormat(const QTextCharFormat& format, bool selection) {
  textAtCaret().setCharFormat(format, selection);
  // Formatting the whole text does not go by the selection, so the item's caret is left alone.
  if (selection) takeCaretFromText();
}

void RichEditItem::setFaceSizeCharset(const QString& face, int points, int charset) {
  text_->setFaceSizeCharset(face, points, charset);
}

QTextCharFormat RichEditItem::charFormat(bool selection) const { return textAtCaret().charFormat(selection); }

int RichEditItem::charHeightTwips(bool selection) const { return textAtCaret().charHeightTwips(selection); }

void RichEditItem::setTextColor(const QColor& color, bool selection) {
  textAtCaret().setTextColor(color, selection);
  if (selection) takeCaretFromText();
}

QColor RichEditItem::textColor(bool selection) const { return textAtCaret().textColor(selection); }

void RichEditItem::setAlignment(Qt::Alignment alignment) { textAtCaret().setAlignment(alignment); }

Qt::Alignment RichEditItem::alignment() const { return textAtCaret().alignment(); }

// --- layout ---------------------------------------------------------------

int RichEditItem::lineCount() const { return text_->lineCount(); }
int RichEditItem::lineStart(int line) const { return text_->lineStart(line); }
int RichEditItem::lineLength(int line) const { return text_->lineLength(line); }
QPoint RichEditItem::positionOfChar(int position) const { return text_->positionOfChar(position); }
int RichEditItem::lineGap() const { return textAtCaret().lineGap(); }

// --- persistent form ------------------------------------------------------

QByteArray RichEditItem::saveRtf() const { return text_->saveRtf(); }

RtfStatus RichEditItem::loadRtf(const QByteArray& rtf) {
  const RtfStatus status = text_->loadRtf(rtf);
  textReplaced();
  return status;
}

void RichEditItem::textReplaced() {
  takeCaretFromText();
  reportSelection();
}

}  // namespace richtext
