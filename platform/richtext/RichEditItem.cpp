#include "platform/richtext/RichEditItem.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// Breaks as the document holds them.
QString toDocumentText(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    const char16_t u = ch.unicode();
    if (u == u'\n' || u == u'\r' || u == 0x2029) ch = QChar::ParagraphSeparator;
    else if (u == u'\v') ch = QChar::LineSeparator;
  }
  return result;
}

}  // namespace

RichEditItem::RichEditItem(const QRect& box, QGraphicsItem* parent) : QGraphicsTextItem(parent) {
  QTextDocument* doc = document();
  doc->setDocumentMargin(0);
  doc->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
  setTextInteractionFlags(Qt::NoTextInteraction);
  setBox(box);
  // The text control (made with the document above) asks the item to show
  // its caret after every cursor change, which scrolls the views. Only
  // typing may do that.
  for (QObject* child : children()) {
    if (child->metaObject()->indexOfSignal("visibilityRequest(QRectF)") < 0) continue;
    QObject::disconnect(child, SIGNAL(visibilityRequest(QRectF)), this, nullptr);
    connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(followCaret(QRectF)));
  }
}

void RichEditItem::followCaret(QRectF rect) {
  if (keyInput_ && hasFocus()) ensureVisible(rect, 0, 0);
}

RichEditItem::~RichEditItem() = default;

// --- geometry -------------------------------------------------------------

void RichEditItem::setBox(const QRect& box) {
  prepareGeometryChange();
  box_ = box;
  relayout();
}

int RichEditItem::textAreaWidth() const {
  return (rotation_ == 90 || rotation_ == 270) ? box_.height() : box_.width();
}

bool RichEditItem::setRotationDegrees(int degrees) {
  if (degrees == 360) degrees = 0;
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return false;
  prepareGeometryChange();
  rotation_ = degrees;
  relayout();
  return true;
}

void RichEditItem::relayout() {
  const bool turned = rotation_ == 90 || rotation_ == 270;
  const qreal w = turned ? box_.height() : box_.width();
  const qreal h = turned ? box_.width() : box_.height();
  setTextWidth(std::max<qreal>(w, 0));
  // The upright text area is turned about its centre, which sits on the box centre.
  setTransformOriginPoint(w / 2, h / 2);
  // The edit's angle turns the text counterclockwise. A box the page document
  // turns clockwise by r is given the angle 360 - r when it is placed, so its
  // text lines up with the frame the page background draws around it.
  QGraphicsItem::setRotation(-rotation_);
  setPos(box_.left() + box_.width() / 2.0 - w / 2, box_.top() + box_.height() / 2.0 - h / 2);
  update();
}

QRectF RichEditItem::boundingRect() const {
  const bool turned = rotation_ == 90 || rotation_ == 270;
  return QRectF(0, 0, turned ? box_.height() : box_.width(), turned ? box_.width() : box_.height());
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
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = boundingRect();
    document()->documentLayout()->draw(painter, context);
  }
  painter->restore();
}

// --- input ----------------------------------------------------------------

void RichEditItem::setEditable(bool on) {
  editable_ = on;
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

void RichEditItem::reportSelection() {
  const QTextCursor c = textCursor();
  if (c.anchor() == reportedAnchor_ && c.position() == reportedPosition_) return;
  reportedAnchor_ = c.anchor();
  reportedPosition_ = c.position();
  if (!selectionEvents_) return;
  if (c.hasSelection()) emit selectionChanged(c.selectionStart(), c.selectionEnd());
  else emit caretMoved(c.position());
}

// --- text -----------------------------------------------------------------

int RichEditItem::textLength() const { return document()->characterCount() - 1; }

QString RichEditItem::text() const {
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QChar(kParagraphBreak));
  return raw;
}

void RichEditItem::setText(const QString& text) {
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  const QTextCharFormat format = defaultCharFormat();
  c.setBlockCharFormat(format);
  c.insertText(toDocumentText(text), format);
  document()->clearUndoRedoStacks();  // nothing before a replaced text can be undone
  c.setPosition(0);
  setTextCursor(c);
  reportSelection();
}

void RichEditItem::replaceSelection(const QString& text) {
  QTextCursor c = textCursor();
  c.insertText(toDocumentText(text));
  setTextCursor(c);
  reportSelection();
}

void RichEditItem::selectRange(int start, int length) {
  const int n = textLength();
  const int first = std::clamp(start, 0, n);
  const int last = std::clamp(length < 0 ? n : start + length, first, n);
  QTextCursor c(document());
  c.setPosition(first);
  c.setPosition(last, QTextCursor::KeepAnchor);
  setTextCursor(c);
  reportSelection();
}

int RichEditItem::selectionStart() const { return textCursor().selectionStart(); }
int RichEditItem::selectionEnd() const { return textCursor().selectionEnd(); }

// --- formats --------------------------------------------------------------

QTextCharFormat RichEditItem::defaultCharFormat() const {
  QTextCharFormat format;
  const QFont f = document()->defaultFont();
  format.setFontFamilies(QStringList{f.family()});
  format.setFontPointSize(f.pointSizeF());
  format.setProperty(kCharsetProperty, documentCharset(*document()));
  const QVariant color = document()->property(kDocumentColor);
  if (color.isValid()) format.setForeground(color.value<QColor>());
  format.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(f.italic());
  format.setFontUnderline(f.underline());
  format.setFontStrikeOut(f.strikeOut());
  return format;
}

void RichEditItem::setCharFormat(const QTextCharFormat& format, bool selection) {
  if (selection) {
    QTextCursor c = textCursor();
    c.mergeCharFormat(format);
    setTextCursor(c);
    return;
  }
  QFont f(faceOf(format));
  f.setPointSizeF(format.fontPointSize() > 0 ? format.fontPointSize() : 1);
  f.setBold(isBold(format));
  f.setItalic(format.fontItalic());
  f.setUnderline(format.fontUnderline());
  f.setStrikeOut(format.fontStrikeOut());
  document()->setDefaultFont(f);
  document()->setProperty(kDocumentCharset, charsetOf(format));
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  c.mergeBlockCharFormat(format);
}

void RichEditItem::setFaceSizeCharset(const QString& face, int points, int charset) {
  QFont f = document()->defaultFont();
  f.setFamilies(QStringList{face});
  f.setPointSizeF(points > 0 ? points : 1);
  document()->setDefaultFont(f);
  document()->setProperty(kDocumentCharset, charset);
  QTextCharFormat format;
  format.setFontFamilies(QStringList{face});
  format.setFontPointSize(f.pointSizeF());
  format.setProperty(kCharsetProperty, charset);
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  c.mergeBlockCharFormat(format);
}

QTextCharFormat RichEditItem::formatOf(bool selection) const {
  QTextCharFormat format = defaultCharFormat();
  if (!selection) return format;
  const QTextCursor c = textCursor();
  if (c.hasSelection()) {
    // The first selected character (a cursor's format is the one before it).
    QTextCursor probe(document());
    probe.setPosition(c.selectionStart() + 1);
    format.merge(probe.charFormat());
  } else {
    format.merge(c.charFormat());
  }
  return format;
}

QTextCharFormat RichEditItem::charFormat(bool selection) const {
  // The font alone: what is merged back from it must not carry the colour
  // or anything else of the first character to the rest.
  const QTextCharFormat f = formatOf(selection);
  const qreal points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : f.font().pointSizeF();
  return fontFormat(faceOf(f), points,
                    {isBold(f), f.fontItalic(), f.fontUnderline(), f.fontStrikeOut()}, charsetOf(f));
}

int RichEditItem::charHeightTwips(bool selection) const {
  return int(formatOf(selection).fontPointSize() * kTwipsPerPoint + 0.5);
}

void RichEditItem::setTextColor(const QColor& color, bool selection) {
  QTextCharFormat format;
  format.setForeground(color);
  if (selection) {
    QTextCursor c = textCursor();
    c.mergeCharFormat(format);
    setTextCursor(c);
    return;
  }
  document()->setProperty(kDocumentColor, color);
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  c.mergeBlockCharFormat(format);
}

QColor RichEditItem::textColor(bool selection) const {
  const QTextCharFormat format = formatOf(selection);
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

void RichEditItem::setAlignment(Qt::Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(paragraphAlignment(alignment));
  QTextCursor c = textCursor();
  c.mergeBlockFormat(format);
}

Qt::Alignment RichEditItem::alignment() const {
  return horizontalAlignment(document()->findBlock(textCursor().selectionStart()).blockFormat().alignment());
}

// --- layout ---------------------------------------------------------------

namespace {

struct LineRef {
  QTextBlock block;
  int indexInBlock;
};

// Walks the laid-out lines in order; stops when `visit` returns true.
template <typename Visit>
void forEachLine(QTextDocument* doc, Visit visit) {
  (void)doc->size();  // finishes the layout
  int index = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    const int lines = layout ? layout->lineCount() : 0;
    for (int i = 0; i < lines; ++i)
      if (visit(index++, b, layout->lineAt(i), i == lines - 1)) return;
  }
}

}  // namespace

int RichEditItem::lineCount() const {
  int count = 0;
  forEachLine(document(), [&](int, const QTextBlock&, const QTextLine&, bool) {
    ++count;
    return false;
  });
  return count;
}

int RichEditItem::lineStart(int line) const {
  int start = -1;
  forEachLine(document(), [&](int index, const QTextBlock& b, const QTextLine& l, bool) {
    if (index != line) return false;
    start = b.position() + l.textStart();
    return true;
  });
  return start;
}

int RichEditItem::lineLength(int line) const {
  int length = 0;
  forEachLine(document(), [&](int index, const QTextBlock& b, const QTextLine& l, bool last) {
    if (index != line) return false;
    // The last line of a paragraph carries its paragraph break (none after the last paragraph).
    length = l.textLength() + (last && b.next().isValid() ? 1 : 0);
    return true;
  });
  return length;
}

QPoint RichEditItem::positionOfChar(int position) const {
  QTextDocument* doc = document();
  if (position < 0 || position > textLength()) return {};
  (void)doc->size();
  const QTextBlock block = doc->findBlock(position);
  const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
  if (!layout) return {};
  const int inBlock = position - block.position();
  const QTextLine line = layout->lineForTextPosition(inBlock);
  if (!line.isValid()) return {};
  const QPointF origin = layout->position();
  return QPoint(int(origin.x() + line.cursorToX(inBlock)), int(origin.y() + line.y()));
}

int RichEditItem::lineGap() const {
  const QTextBlockFormat format = document()->findBlock(textCursor().selectionStart()).blockFormat();
  if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight) return int(format.lineHeight());
  return 0;
}

// --- persistent form ------------------------------------------------------

QByteArray RichEditItem::saveRtf() const { return writeRtf(*document()); }

RtfStatus RichEditItem::loadRtf(const QByteArray& rtf) {
  const RtfStatus status = readRtf(rtf, document());
  if (status != RtfStatus::NotRtf) document()->clearUndoRedoStacks();
  setTextCursor(QTextCursor(document()));
  reportSelection();
  return status;
}

}  // namespace richtext
