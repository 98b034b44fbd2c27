// The rich-edit item: break characters as single offsets, lines and character
// positions, wrapping, rotation geometry, clipping and input.
#include "RichTextInspect.h"

#include "platform/richtext/RichEditItem.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

using richtext::RichEditItem;

namespace {

struct BreakCase {
  const char* name;
  const char16_t* input;
  const char16_t* text;  // as the item gives it back
  int lines;
};

class BreakCharacters : public ::testing::TestWithParam<BreakCase> {};

// Offsets handed to the item stay offsets into its text: every break is one unit.
TEST_P(BreakCharacters, CountOneUnitAndBreakLines) {
  RichEditItem item(QRect(0, 0, 400, 300));
  const QString input = QString::fromUtf16(GetParam().input);
  item.setText(input);
  EXPECT_EQ(item.textLength(), input.size());
  EXPECT_EQ(item.text(), QString::fromUtf16(GetParam().text));
  ASSERT_EQ(item.lineCount(), GetParam().lines);

  int start = 0;
  int previousY = -1;
  for (int i = 0; i < item.lineCount(); ++i) {
    EXPECT_EQ(item.lineStart(i), start) << "line " << i;
    const int y = item.positionOfChar(start).y();
    EXPECT_GT(y, previousY) << "line " << i;
    previousY = y;
    start += item.lineLength(i);
  }
  EXPECT_EQ(start, item.textLength());
  // "b" starts the line after the breaks.
  const int b = int(item.text().indexOf('b'));
  const int bLine = GetParam().lines - (item.text().endsWith('\n') ? 2 : 1);
  EXPECT_EQ(item.lineStart(bLine), b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakCharacters,
    ::testing::Values(BreakCase{"LineFeed", u"a\nb", u"a\nb", 2},
                      BreakCase{"CarriageReturn", u"a\rb", u"a\nb", 2},
                      BreakCase{"ParagraphSeparator", u"a\u2029b", u"a\nb", 2},
                      BreakCase{"LineSeparator", u"a\u2028b", u"a\u2028b", 2},
                      BreakCase{"VerticalTab", u"a\vb", u"a\u2028b", 2},
                      BreakCase{"CrLfIsTwoBreaks", u"a\r\nb", u"a\n\nb", 3},
                      BreakCase{"TrailingBreak", u"a\nb\n", u"a\nb\n", 3}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(RichEditItem, WrapsAtTheBoxWidthWithPositionsInsideTheTextArea) {
  RichEditItem item(QRect(50, 70, 120, 300));
  item.setText(QStringLiteral("the quick brown fox jumps over the lazy dog again and again"));
  ASSERT_GT(item.lineCount(), 2);
  EXPECT_EQ(item.positionOfChar(0), QPoint(0, 0));  // margin 0: the box's corner
  for (int i = 0; i < item.textLength(); ++i) {
    const QPoint p = item.positionOfChar(i);
    EXPECT_GE(p.x(), 0);
    EXPECT_LT(p.x(), 120) << i;
  }
  EXPECT_EQ(item.positionOfChar(-1), QPoint());
  EXPECT_EQ(item.positionOfChar(item.textLength() + 1), QPoint());
  EXPECT_EQ(item.lineGap(), 0);
}

TEST(RichEditItem, TurnsAboutTheBoxCentreAndClipsToTheBox) {
  QGraphicsScene scene;
  auto* item = new RichEditItem(QRect(148, 52, 64, 160));
  scene.addItem(item);
  item->setText(QString(400, 'x'));
  for (int degrees : {0, 90, 180, 270, 360}) {
    ASSERT_TRUE(item->setRotationDegrees(degrees));
    EXPECT_EQ(item->sceneBoundingRect().toRect(), QRect(148, 52, 64, 160)) << degrees;
    EXPECT_EQ(item->textAreaWidth(), (degrees == 90 || degrees == 270) ? 160 : 64) << degrees;
  }
  EXPECT_FALSE(item->setRotationDegrees(45));
  EXPECT_EQ(item->rotationDegrees(), 0);

  // The angle turns counterclockwise: the upright text area's top-left corner
  // lands at the bottom left of the box for 90, at the top right for 270.
  item->setRotationDegrees(90);
  EXPECT_EQ(item->mapToScene(QPointF(0, 0)).toPoint(), QPoint(148, 212));
  item->setRotationDegrees(270);
  EXPECT_EQ(item->mapToScene(QPointF(0, 0)).toPoint(), QPoint(212, 52));
  item->setRotationDegrees(0);
  // The text is far longer than the box shows; what is drawn stays inside it.
  EXPECT_GT(item->document()->size().height(), 160);
  EXPECT_EQ(item->boundingRect().size(), QSizeF(64, 160));
}

// Renders the scene and returns the bounding rectangle of the dark pixels.
QRect inkOf(QGraphicsScene& scene) {
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  scene.render(&painter, QRectF(0, 0, 300, 300), QRectF(0, 0, 300, 300));
  painter.end();
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(RichEditItem, DrawsInsideItsBoxAtEveryAngleWithTheSameLookWhenDisabled) {
  const QRect box(100, 40, 60, 120);
  for (int degrees : {0, 90, 180, 270}) {
    QGraphicsScene scene;
    auto* item = new RichEditItem(box);
    scene.addItem(item);
    item->setText(QStringLiteral("W ").repeated(60));
    item->setRotationDegrees(degrees);
    const QRect ink = inkOf(scene);
    ASSERT_FALSE(ink.isEmpty()) << degrees;
    EXPECT_TRUE(box.contains(ink)) << degrees << ": ink " << ink.x() << "," << ink.y() << " "
                                   << ink.width() << "x" << ink.height();
    // Text runs along the turned width: wide ink upright, tall ink turned.
    if (degrees % 180 == 0) EXPECT_GT(ink.width(), 40) << degrees;
    else EXPECT_GT(ink.height(), 100) << degrees;

    item->setEditable(true);
    const QRect enabledInk = inkOf(scene);
    item->setEditable(false);
    EXPECT_EQ(inkOf(scene), enabledInk) << degrees;
    // With the selection hidden the item draws the document itself: same ink.
    item->setSelectionShown(false);
    EXPECT_EQ(inkOf(scene), enabledInk) << degrees;
  }
}

TEST(RichEditItem, FontInTwipsAndEffects) {
  RichEditItem item(QRect(0, 0, 200, 100));
  item.setText(QStringLiteral("abcdef"));
  item.selectRange(2, 2);
  const richtext_test::FontInfo set{"Liberation Serif", 10, 0, true, false, true, false};
  item.setCharFormat(richtext_test::fontOf(set), true);
  EXPECT_EQ(item.charHeightTwips(true), 200);
  EXPECT_EQ(richtext_test::fontInfo(item.charFormat(true)), set);
  // What is read is the font alone, never the colour.
  item.setTextColor(QColor(10, 20, 30), true);
  EXPECT_FALSE(item.charFormat(true).hasProperty(QTextFormat::ForegroundBrush));
  // The default format is untouched by a selection's font.
  EXPECT_EQ(item.charHeightTwips(false), 240);
  EXPECT_EQ(richtext::faceOf(item.charFormat(false)), "Times New Roman");
  // A size of 0 points or below (a shrink loop on a tiny box) is laid out at 1 point.
  item.setCharFormat(richtext::fontFormat("Liberation Serif", -2, {}, 0), true);
  EXPECT_EQ(richtext::pointsOf(item.charFormat(true)), 1);
}

TEST(RichEditItem, DisabledIgnoresTypingAndReportsSelectionChanges) {
  QGraphicsScene scene;
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&scene, &activate);
  auto* item = new RichEditItem(QRect(0, 0, 200, 100));
  scene.addItem(item);
  item->setText(QStringLiteral("abc"));
  item->setSelectionEvents(true);
  QSignalSpy carets(item, &RichEditItem::caretMoved);
  QSignalSpy selections(item, &RichEditItem::selectionChanged);

  auto type = [&](Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&scene, &press);
  };
  item->setFocus();
  item->selectRange(3, 0);
  type(Qt::Key_X, "x");
  EXPECT_EQ(item->text(), "abc");

  item->setEditable(true);
  item->setFocus();
  type(Qt::Key_X, "x");
  EXPECT_EQ(item->text(), "abcx");
  EXPECT_EQ(carets.size(), 2);  // selectRange to 3, typing to 4
  EXPECT_EQ(carets.last().at(0).toInt(), 4);

  type(Qt::Key_Left, QString(), Qt::ShiftModifier);
  ASSERT_EQ(selections.size(), 1);
  EXPECT_EQ(selections.last().at(0).toInt(), 3);
  EXPECT_EQ(selections.last().at(1).toInt(), 4);

  item->setSelectionEvents(false);
  item->selectRange(0, 2);
  EXPECT_EQ(selections.size(), 1);
}

}  // namespace
