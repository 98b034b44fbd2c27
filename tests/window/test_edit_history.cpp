// Undo and redo in the window, and cut, copy and paste of objects,
// in-process under the offscreen platform with a corpus document: each kind
// of step done, undone and redone, checked against the page objects as
// `quillmark --info` lists them (and the text blocks' formats) and against
// the package saved afterwards; a sequence across two pages; the changed
// state around a save; pasting onto another page; the system clipboard's
// forms going out and coming in; the last page.
#include "WindowFixture.h"

#include "document/DocumentController.h"
#include "document/PageItems.h"
#include "document/PagePlacement.h"
#include "shell/InfoCommand.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectClipboard.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/TextFormatting.h"
#include "document/EditSteps.h"
#include "views/PageViews.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

// Readable JSON in the failure messages.
inline void PrintTo(const QJsonArray& array, std::ostream* out) {
  *out << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

using namespace windowtest;
using views::Rect;

// The document as the steps change it: the pages and their objects as
// --info lists them, and the content (text and formats) of every text block.
struct DocumentState {
  QJsonArray pages;
  QList<QByteArray> texts;
  bool operator==(const DocumentState&) const = default;
};

void PrintTo(const DocumentState& state, std::ostream* out) {
  *out << QJsonDocument(state.pages).toJson(QJsonDocument::Compact).toStdString();
}

class EditHistoryTest : public WindowTest {
 protected:
  // Types at the end of the first column of a two-column story on page 2,
  // then undoes and redoes it with Ctrl+Z and Ctrl+Y, or the ribbon's buttons.
  void typeIntoAStory(bool keys);
  document::DocumentController& controller() { return window_->controller(); }
  views::PageViews& pageViews() { return window_->pageViews(); }
  QUndoStack& stack() { return controller().history(); }
  views::PageObjectView* current() { return window_->objects().currentView(); }
  views::TextBlockView* currentBlock() { return current() ? current()->asTextBlock() : nullptr; }
  int pageCount() { return controller().pageList().count(); }

  DocumentState state() {
    DocumentState s;
    s.pages = shell::documentInfo(QString(), controller()).value(QStringLiteral("pages")).toArray();
    for (int p = 0; p < pageCount(); ++p)
      for (const auto& item : controller().pageList().page(p)->items)
        if (item->isTextBlock()) s.texts << document::textContent(*item);
    return s;
  }

  // The pages of the package at `path` as the real executable lists them.
  static QJsonArray packagePages(const QString& path) {
    QProcess info;
    info.start(QStringLiteral(QUILLMARK_BIN_DIR "/quillmark"), {QStringLiteral("--info"), path});
    if (!info.waitForFinished(kOpenTimeoutMs) || info.exitCode() != 0) return {};
    return QJsonDocument::fromJson(info.readAllStandardOutput()).object().value(QStringLiteral("pages")).toArray();
  }

  // The pages of a package as it keeps `shown`: everything the same, the
  // frames exactly; a text block without text is not kept.
  static ::testing::AssertionResult keptAsShown(const QJsonArray& saved, const QJsonArray& shown) {
    const auto framesApart = [](QJsonArray pages) {
      QList<QJsonArray> frames;
      for (QJsonValueRef page : pages) {
        QJsonObject p = page.toObject();
        QJsonArray objects;
        for (const QJsonValue object : p.value(QStringLiteral("views")).toArray()) {
          QJsonObject o = object.toObject();
          if (o.value(QStringLiteral("kind")) == QLatin1String("text") && o.value(QStringLiteral("text")).toString().isEmpty())
            continue;
          frames << o.take(QStringLiteral("frame")).toArray();
          objects.append(o);
        }
        p.insert(QStringLiteral("views"), objects);
        page = p;
      }
      return std::make_pair(pages, frames);
    };
    const auto [savedPages, savedFrames] = framesApart(saved);
    const auto [shownPages, shownFrames] = framesApart(shown);
    bool same = savedPages == shownPages && savedFrames.size() == shownFrames.size();
    for (qsizetype k = 0; same && k < savedFrames.size(); ++k)
      same &= savedFrames[k] == shownFrames[k];
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saved " << QJsonDocument(saved).toJson(QJsonDocument::Compact).toStdString()
                                         << "\nshown " << QJsonDocument(shown).toJson(QJsonDocument::Compact).toStdString();
  }

  // Input to the page area at page point `p`.
  void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton) {
    QWidget* viewport = window_->pageView()->viewport();
    const QPointF local = window_->pageView()->mapFromScene(QPointF(p) + QPointF(0.5, 0.5));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void drag(QPoint from, QPoint to) {
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, (from + to) / 2);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = window_->pageView();
    QKeyEvent press(QEvent::KeyPress, code, modifiers, QString(), repeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, QString(), repeat);
    QApplication::sendEvent(target, &release);
  }
  // A shortcut of the window, as Qt delivers it from a key press.
  void shortcut(const QKeySequence& keys) {
    QTest::keySequence(window_->pageView(), keys);
    QCoreApplication::processEvents();
  }

  // A new text block holding `text`, clear of the document's own text,
  // selected and not being edited: the current view.
  views::TextBlockView* addBlock(const QString& text = QStringLiteral("Some words"), QPoint at = {100, 600}) {
    window_->objects().addText();
    window_->objects().endTextEditing();
    views::TextBlockView* block = currentBlock();
    if (!block) return nullptr;
    window_->objects().moveCurrentBy(at.x() - block->frame().left, at.y() - block->frame().top);
    block->edit->setText(text);
    return block;
  }
  // The current block's first `length` characters selected in its editor.
  void selectText(int length) {
    views::TextBlockView* block = currentBlock();
    block->beginEditing();
    block->edit->selectRange(0, length);
  }
  QString pictureFile() {
    const QString path = tempFile(QStringLiteral("picture.png"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    picture.save(path);
    return path;
  }
};

#define NEEDS_CORPUS() \
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS

// --- Each kind of step ---------------------------------------------------------------

TEST_F(EditHistoryTest, EachKindOfStepIsUndoneAndRedoneAndSavedAsRedone) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::ObjectEditing& objects = window_->objects();
  window::PageCommands& pages = window_->pages();
  window::Ribbon& r = ribbon();
  const auto none = [] {};
  const auto block = [&] { addBlock(); };
  const auto blockWithSelection = [&] {
    addBlock();
    selectText(4);
  };
  const auto picture = [&] {
    prompts_.openAnswers = {pictureFile()};
    objects.addImage();
  };
  const auto twoPages = [&] {
    if (pageCount() < 2) pages.insertPage();
    pages.selectPage(0);
  };
  const struct {
    const char* step;
    std::function<void()> setUp, act;
    bool checkPackage;  // the package saved after the redo lists the same objects
  } cases[] = {
      {"arrow key held down", block, [&] {
         key(Qt::Key_Right);
         key(Qt::Key_Right, Qt::NoModifier, true);
         key(Qt::Key_Down, Qt::NoModifier, true);
       }, true},
      {"drag of a text block", [&] { block(); objects.clearSelection(); }, [&] {
         drag(QPoint(110, 610), QPoint(140, 650));
       }, true},
      {"drag of a picture", picture, [&] {
         const Rect f = current()->frame();
         drag(QPoint(f.left + 5, f.top + 5), QPoint(f.left + 25, f.top - 15));
       }, true},
      {"resize by a handle", block, [&] {
         const QPoint handle = views::SelectionFrame::handlePlaces(current()->frame())[7] + QPoint(4, 4);
         drag(handle, handle + QPoint(30, 20));
       }, true},
      // A quarter turn: the first of the window's rotations.
      {"rotate a text block", [&] { block(); objects.reset(); }, [&] { objects.rotate(); }, true},
      {"rotate a picture", [&] { picture(); objects.reset(); }, [&] { objects.rotate(); }, true},
      {"add text", none, [&] { objects.addText(); }, true},
      {"add image", none, picture, true},
      {"remove a text block of the document", [&] {
         objects.makeCurrent(pageViews().views().front().get());
       }, [&] { objects.remove(); }, true},
      {"remove a picture", picture, [&] { objects.remove(); }, true},
      {"bold", blockWithSelection, [&] { r.boldButton->click(); }, false},
      {"italic", blockWithSelection, [&] { r.italicButton->click(); }, false},
      {"underline", blockWithSelection, [&] { r.underlineButton->click(); }, false},
      {"colour", blockWithSelection, [&] {
         prompts_.colorAnswers = {QColor(200, 10, 20)};
         window_->formatting().chooseMoreColors();
       }, false},
      {"alignment", blockWithSelection, [&] { r.alignCenterButton->click(); }, false},
      {"font name", blockWithSelection, [&] {
         r.fontNameBox->setFocus();
         r.fontNameBox->lineEdit()->selectAll();
         QTest::keyClicks(r.fontNameBox->lineEdit(), QStringLiteral("DejaVu Serif"));
         QTest::keyClick(r.fontNameBox->lineEdit(), Qt::Key_Return);
         window_->pageView()->setFocus();  // back to the page
       }, false},
      {"font size", blockWithSelection, [&] { r.fontSizeBox->setCurrentText(QStringLiteral("31")); }, false},
      {"typing session", blockWithSelection, [&] {
         QTest::keyClicks(window_->pageView(), QStringLiteral("Typed"));
         key(Qt::Key_Backspace);
         key(Qt::Key_Escape);  // the editing session ends
       }, true},
      {"insert page", none, [&] { pages.insertPage(); }, true},
      {"delete page", [&] { twoPages(); pages.selectPage(1); }, [&] {
         prompts_.deleteAnswers = {true};
         pages.deletePage();
       }, true},
      {"move page down", twoPages, [&] { pages.movePageDown(); }, true},
      {"cut", block, [&] { window_->clipboard().cut(); }, true},
      {"paste", [&] { block(); window_->clipboard().copy(); }, [&] { window_->clipboard().paste(); }, true},
  };
  int saved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    c.setUp();
    window_->history().prepare();
    const DocumentState before = state();
    const int steps = stack().count();
    c.act();
    const DocumentState done = state();
    EXPECT_NE(done, before);
    EXPECT_EQ(stack().count(), steps + 1);  // one step, whatever the input
    r.undoButton->click();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(r.redoButton->isEnabled());
    r.redoButton->click();
    EXPECT_EQ(state(), done);
    EXPECT_FALSE(r.redoButton->isEnabled());
    if (c.checkPackage) {
      const QString package = tempFile(QStringLiteral("case%1.folx").arg(++saved));
      ASSERT_TRUE(saveAs(package));
      EXPECT_TRUE(keptAsShown(packagePages(package), done.pages));
    }
  }
}

// --- Across pages ----------------------------------------------------------------------

// Arrow-key nudges in a row are one step, as a drag is; the run ends with
// another object, anything else recorded or undone, or a pause.
TEST_F(EditHistoryTest, ARunOfNudgesIsOneStep) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::ObjectEditing& objects = window_->objects();
  views::TextBlockView* a = addBlock(QStringLiteral("First"), QPoint(100, 600));
  views::TextBlockView* b = addBlock(QStringLiteral("Second"), QPoint(300, 600));
  ASSERT_TRUE(a && b);
  const views::ObjectId aId = a->id();
  const auto tap = [&](int code) { key(code); };
  const auto left = [&] { return current()->frame().left; };
  const struct {
    const char* run;
    std::function<void()> act;
    int steps;      // steps the run added
    int undoneBy;   // how far back one undo moves the object last nudged
  } cases[] = {
      {"three taps", [&] { tap(Qt::Key_Right); tap(Qt::Key_Right); tap(Qt::Key_Down); tap(Qt::Key_Right); }, 1, 3},
      {"a key held down", [&] {
         tap(Qt::Key_Right);
         key(Qt::Key_Right, Qt::NoModifier, true);
         key(Qt::Key_Right, Qt::NoModifier, true);
       }, 1, 3},
      {"another object between", [&] {
         tap(Qt::Key_Right);
         objects.makeCurrent(pageViews().viewById(aId));
         tap(Qt::Key_Right);
         tap(Qt::Key_Right);
       }, 2, 2},
      {"a rotation between", [&] {
         tap(Qt::Key_Right);
         objects.rotate();
         tap(Qt::Key_Right);
       }, 3, 1},
      {"an undo between", [&] {
         tap(Qt::Key_Right);
         tap(Qt::Key_Right);
         window_->history().undo();
         tap(Qt::Key_Right);
       }, 1, 1},
      {"a pause between", [&] {
         tap(Qt::Key_Right);
         QTest::qWait(window::EditHistory::kNudgePauseMs + 100);
         tap(Qt::Key_Right);
       }, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    objects.makeCurrent(b);
    objects.reset();  // the redo before ended any run
    const int before = stack().count();
    c.act();
    EXPECT_EQ(stack().count() - before, c.steps);
    const int at = left();
    window_->history().undo();
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(at - left(), c.undoneBy);
    window_->history().redo();
    b = pageViews().viewById(b->id())->asTextBlock();
  }
}

// Add Text leaves the new block being edited; Ctrl+Z there, before any
// typing, takes the block away, and Ctrl+Y brings it back.
TEST_F(EditHistoryTest, CtrlZRightAfterAddTextUndoesIt) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const size_t before = pageViews().views().size();
  ribbon().addTextButton->click();
  ASSERT_NE(currentBlock(), nullptr);
  ASSERT_TRUE(currentBlock()->editing);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(pageViews().views().size(), before);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_EQ(pageViews().views().size(), before + 1);
  // Once typed into, the block's Ctrl+Z is its editor's own.
  ribbon().addTextButton->click();
  ASSERT_NE(currentBlock(), nullptr);
  QTest::keyClicks(window_->pageView(), QStringLiteral("ab"));
  ASSERT_EQ(currentBlock()->edit->text(), QStringLiteral("ab"));
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(pageViews().views().size(), before + 2);
  ASSERT_NE(currentBlock(), nullptr);
  EXPECT_NE(currentBlock()->edit->text(), QStringLiteral("ab"));
}

TEST_F(EditHistoryTest, ASequenceAcrossTwoPagesGoesBackAndForthShowingEachStepsPage) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::PageCommands& pages = window_->pages();
  std::vector<DocumentState> states{state()};
  std::vector<int> shown;  // the page each step changed
  pages.insertPage();
  states.push_back(state()), shown.push_back(1);
  addBlock(QStringLiteral("On page two"), QPoint(50, 60));  // a step of its own, and a move
  states.push_back(state()), shown.push_back(1);
  pages.selectPage(0);
  window_->objects().makeCurrent(pageViews().views().front().get());
  key(Qt::Key_Left);
  states.push_back(state()), shown.push_back(0);
  ASSERT_EQ(stack().count(), 4);  // insert, add, move, the arrow

  for (int k = 3; k >= 1; --k) {
    SCOPED_TRACE(k);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    if (k == 2) shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));  // the move, then the added block
    EXPECT_EQ(state(), states[k - 1]);
    EXPECT_EQ(window_->pages().selectedPage(), std::min(shown[k - 1], pageCount() - 1));
  }
  EXPECT_FALSE(ribbon().undoButton->isEnabled());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("text-format.pub"));  // back where it was opened
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_EQ(state(), states[1]);
  EXPECT_EQ(window_->pages().selectedPage(), 1);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  EXPECT_EQ(state(), states[2]);
  EXPECT_EQ(window_->pages().selectedPage(), 1);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_EQ(state(), states[3]);
  EXPECT_EQ(window_->pages().selectedPage(), 0);
  EXPECT_EQ(current(), pageViews().views().front().get());  // the moved block selected
}

TEST_F(EditHistoryTest, ACopyPastesOntoAnotherPageInPlaceAndOnItsOwnPageDownAndRight) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* original = addBlock(QStringLiteral("Copied words"));
  ASSERT_NE(original, nullptr);
  selectText(6);
  ribbon().boldButton->click();
  window_->objects().endTextEditing();
  const QByteArray content = document::textContent(original->item());
  const Rect frame = original->frame();
  shortcut(QKeySequence::Copy);

  // The same page: a little down and to the right, twice over.
  shortcut(QKeySequence::Paste);
  shortcut(QKeySequence::Paste);
  const int step = window::ObjectClipboard::kPasteOffset;
  ASSERT_NE(currentBlock(), nullptr);
  EXPECT_NE(currentBlock(), original);
  EXPECT_EQ(currentBlock()->frame(), (Rect{frame.left + 2 * step, frame.top + 2 * step, frame.right + 2 * step,
                                           frame.bottom + 2 * step}));
  EXPECT_EQ(document::textContent(currentBlock()->item()), content);  // text and formats

  // Another page: in place. A picture keeps its picture.
  window_->pages().insertPage();
  const size_t onPage2 = controller().pageList().page(1)->items.size();
  shortcut(QKeySequence::Paste);
  ASSERT_EQ(controller().pageList().page(1)->items.size(), onPage2 + 1);
  EXPECT_EQ(currentBlock()->frame(), frame);
  EXPECT_EQ(currentBlock()->edit->text(), QStringLiteral("Copied words"));
  prompts_.openAnswers = {pictureFile()};
  window_->objects().addImage();
  window_->objects().rotate();
  const Rect pictureFrame = current()->frame();
  shortcut(QKeySequence::Cut);
  EXPECT_EQ(controller().pageList().page(1)->items.size(), onPage2 + 1);
  window_->pages().selectPage(0);
  shortcut(QKeySequence::Paste);
  ASSERT_NE(current(), nullptr);
  ASSERT_TRUE(current()->isPicture());
  EXPECT_EQ(current()->frame(), pictureFrame);
  EXPECT_EQ(current()->rotation(), 90);

  const QString package = tempFile(QStringLiteral("pasted.folx"));
  ASSERT_TRUE(saveAs(package));
  const QJsonArray saved = packagePages(package);
  ASSERT_EQ(saved.size(), 2);
  const QJsonArray page2 = saved[1].toObject().value(QStringLiteral("views")).toArray();
  ASSERT_FALSE(page2.isEmpty());
  EXPECT_EQ(page2.last().toObject().value(QStringLiteral("text")), QStringLiteral("Copied words"));
  const QJsonObject picture = saved[0].toObject().value(QStringLiteral("views")).toArray().last().toObject();
  EXPECT_EQ(picture.value(QStringLiteral("kind")), QStringLiteral("picture"));
  EXPECT_EQ(picture.value(QStringLiteral("pictureWidth")), 40);

  // Undo takes the pastes away again; the copy survives the document's
  // changes but not the document.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(controller().pageList().page(0)->items.back()->isPicture(), false);
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  window_->closeCommand();
  EXPECT_FALSE(window_->clipboard().holdsObject());
}

// Copy and Cut put the selected object on the system clipboard in the forms
// other programs take, and in the program's own.
TEST_F(EditHistoryTest, CopyAndCutPutTheObjectOnTheSystemClipboardForOtherPrograms) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const QString own = QString::fromLatin1(document::kObjectMimeType);
  for (const bool picture : {true, false}) {
    for (const bool cut : {false, true}) {
      SCOPED_TRACE(std::string(picture ? "picture" : "text block") + (cut ? ", cut" : ", copy"));
      QGuiApplication::clipboard()->clear();
      if (picture) {
        prompts_.openAnswers = {pictureFile()};
        window_->objects().addImage();
      } else {
        ASSERT_NE(addBlock(QStringLiteral("Copied words\nand more")), nullptr);
        selectText(6);
        ribbon().boldButton->click();
        window_->objects().endTextEditing();
      }
      ASSERT_NE(current(), nullptr);
      const size_t objects = controller().pageList().current()->items.size();
      const int steps = stack().count();
      shortcut(cut ? QKeySequence::Cut : QKeySequence::Copy);
      EXPECT_EQ(stack().count(), steps + (cut ? 1 : 0));
      EXPECT_EQ(controller().pageList().current()->items.size(), objects - (cut ? 1 : 0));

      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(data->hasFormat(own));
      EXPECT_TRUE(window_->clipboard().holdsObject());
      EXPECT_TRUE(window_->clipboard().canPaste());
      if (picture) {
        ASSERT_TRUE(data->hasImage());
        EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(40, 30));
      } else {
        EXPECT_EQ(data->text(), QStringLiteral("Copied words\nand more"));
        EXPECT_TRUE(data->data(QStringLiteral("application/rtf")).startsWith("{\\rtf"));
        ASSERT_TRUE(data->hasHtml());
        QTextDocument html;
        html.setHtml(data->html());
        EXPECT_EQ(html.toPlainText(), QStringLiteral("Copied words\nand more"));
        EXPECT_EQ(html.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);  // "Copied"
      }
    }
  }
}

// Paste takes the program's own form first, else an image, else text; each
// paste is one step that Undo takes back.
TEST_F(EditHistoryTest, PasteMakesAnObjectOfWhatTheClipboardHolds) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window_->objects().endTextEditing();
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  document::ObjectCopy pictureCopy;
  pictureCopy.kind = document::ObjectCopy::Kind::Picture;
  pictureCopy.frame = {300, 200, 360, 230};
  {
    QBuffer bytes(&pictureCopy.picture);
    bytes.open(QIODevice::WriteOnly);
    image.scaled(60, 30).save(&bytes, "PNG");
  }
  pictureCopy.pictureSuffix = QStringLiteral(".png");

  struct Case {
    const char* name;
    std::function<void(QMimeData&)> fill;
    bool picture;
    QSize pictureSize;  // of the picture file
    QString text;
    std::optional<Rect> frame;
  };
  const Case cases[] = {
      {"own form over an image",
       [&](QMimeData& d) {
         d.setData(QString::fromLatin1(document::kObjectMimeType), document::encodeCopy(pictureCopy));
         d.setImageData(image);
       },
       true, QSize(60, 30), {}, Rect{310, 210, 370, 240}},
      {"image", [&](QMimeData& d) { d.setImageData(image); }, true, QSize(120, 80), {}, {}},
      {"image over text",
       [&](QMimeData& d) {
         d.setImageData(image);
         d.setText(QStringLiteral("a caption"));
       },
       true, QSize(120, 80), {}, {}},
      {"plain text", [](QMimeData& d) { d.setText(QStringLiteral("Pasted words\r\nSecond line")); }, false, {},
       QStringLiteral("Pasted words\nSecond line"), {}},
      {"HTML with a picture and a link",
       [](QMimeData& d) {
         d.setHtml(QStringLiteral("<p><b>Bold</b> and <a href='https://example.org/'>linked</a>"
                                  "<img src='missing.png'></p><ul><li>listed</li></ul>"));
         d.setText(QStringLiteral("not this"));
       },
       false, {}, QStringLiteral("Bold and linked\nlisted"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A picture already sits where the copy was: the paste moves on.
    if (c.frame) {
      const document::PageRecord* page = controller().pageList().current();
      const bool sitting = std::any_of(page->items.begin(), page->items.end(),
                                       [](const auto& item) { return item->frame() == Rect{300, 200, 360, 230}; });
      if (!sitting) {
        auto* d = new QMimeData;
        d->setData(QString::fromLatin1(document::kObjectMimeType), document::encodeCopy(pictureCopy));
        QGuiApplication::clipboard()->setMimeData(d);
        shortcut(QKeySequence::Paste);
      }
    }
    auto* data = new QMimeData;
    c.fill(*data);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(window_->clipboard().canPaste());
    const size_t objects = controller().pageList().current()->items.size();
    const int steps = stack().index();
    shortcut(QKeySequence::Paste);
    ASSERT_EQ(controller().pageList().current()->items.size(), objects + 1);
    EXPECT_EQ(stack().index(), steps + 1);
    const document::PageItem& item = *controller().pageList().current()->items.back();
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(&current()->item(), &item);
    EXPECT_TRUE(current()->selected);
    ASSERT_EQ(item.isPicture(), c.picture);
    if (c.picture) {
      EXPECT_TRUE(item.picturePath().startsWith(controller().pageList().workFolder()));
      EXPECT_EQ(QImage(item.picturePath()).size(), c.pictureSize);
    } else {
      EXPECT_EQ(item.text()->text(), c.text);
      const QTextDocument* text = item.text()->document();
      for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.textList(), nullptr);
        for (auto it = block.begin(); !it.atEnd(); ++it) EXPECT_FALSE(it.fragment().charFormat().isAnchor());
      }
      if (c.text.startsWith(QStringLiteral("Bold"))) {
        QTextCursor at(const_cast<QTextDocument*>(text));
        at.setPosition(1);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
        at.setPosition(7);
        EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
      }
    }
    if (c.frame) EXPECT_EQ(item.frame(), *c.frame);
    else {
      // Placed as Add Image and Add Text place theirs: about the centre of
      // the visible page area (or stepped off the object added last).
      const QPoint centre = window_->objects().visibleCentre() - QPoint(document::kPageMargin, document::kPageMargin);
      const Rect frame = item.frame();
      const QPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
      EXPECT_LE((middle - centre).manhattanLength(), 8 * window::ObjectEditing::kAddingStep);
    }
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(controller().pageList().current()->items.size(), objects);
    EXPECT_EQ(stack().index(), steps);
  }

  // Nothing Paste takes: nothing happens.
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(window_->clipboard().canPaste());
  const int steps = stack().index();
  shortcut(QKeySequence::Paste);
  EXPECT_EQ(stack().index(), steps);
}

// In a block being edited the keys cut, copy and paste its text through the
// system clipboard; rich text from elsewhere keeps only what a block holds.
TEST_F(EditHistoryTest, TheKeysInABlockBeingEditedUseTheSystemClipboard) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addBlock(QStringLiteral("Hello world"));
  ASSERT_NE(block, nullptr);
  const size_t objects = controller().pageList().current()->items.size();
  selectText(5);
  window_->pageView()->setFocus();
  ASSERT_TRUE(block->editing);
  shortcut(QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello"));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml());  // with its formats
  EXPECT_FALSE(window_->clipboard().holdsObject());
  shortcut(QKeySequence::Cut);
  EXPECT_EQ(block->edit->text(), QStringLiteral(" world"));

  struct Case {
    const char* name;
    std::function<void(QMimeData&)> fill;
    QString text;
  };
  const Case cases[] = {
      {"plain text", [](QMimeData& d) { d.setText(QStringLiteral("Plain")); }, QStringLiteral("Plain world")},
      {"HTML", [](QMimeData& d) {
         d.setHtml(QStringLiteral("<table><tr><td><i>One</i></td><td>Two</td></tr></table><img src='x.png'>"));
       }, QStringLiteral("One\nTwo world")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    block->edit->setText(QStringLiteral(" world"));
    block->edit->selectRange(0, 0);
    auto* data = new QMimeData;
    c.fill(*data);
    QGuiApplication::clipboard()->setMimeData(data);
    shortcut(QKeySequence::Paste);
    EXPECT_EQ(block->edit->text(), c.text);
    EXPECT_TRUE(block->editing);
    EXPECT_EQ(controller().pageList().current()->items.size(), objects);  // no new object
    const QString rtf = QString::fromLatin1(document::textContent(block->item()));
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\trowd"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\pict"))) << rtf.toStdString();
  }
}

// --- Saved state ----------------------------------------------------------------------------

TEST_F(EditHistoryTest, TheChangedStateFollowsTheHistoryAroundASave) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const QString name = QStringLiteral("saved.folx");  // the package saved is the document's file
  window::ObjectEditing& objects = window_->objects();
  const auto changed = [&] { return controller().hasUnsavedChanges(); };
  addBlock();
  objects.moveCurrentBy(5, 0);
  EXPECT_TRUE(changed());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("*text-format.pub"));
  ASSERT_TRUE(saveAs(tempFile(name)));
  EXPECT_FALSE(changed());
  EXPECT_EQ(window_->windowTitle(), name);

  window_->history().undo();
  EXPECT_TRUE(changed());
  EXPECT_EQ(window_->windowTitle(), QLatin1Char('*') + name);
  window_->history().redo();
  EXPECT_FALSE(changed());  // back at the saved state
  EXPECT_EQ(window_->windowTitle(), name);

  // Typing is a change before it is a step, and one step afterwards.
  selectText(0);
  QTest::keyClicks(window_->pageView(), QStringLiteral("xy"));
  EXPECT_TRUE(changed());
  EXPECT_EQ(window_->windowTitle(), QLatin1Char('*') + name);
  const int steps = stack().count();
  key(Qt::Key_Escape);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));  // outside the editor: the whole session
  EXPECT_EQ(stack().count(), steps + 1);
  EXPECT_FALSE(changed());
  EXPECT_EQ(currentBlock()->edit->text(), QStringLiteral("Some words"));

  // Undone past the save and changed otherwise: the saved state is gone.
  window_->history().undo();
  objects.moveCurrentBy(0, 7);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(ribbon().redoButton->isEnabled());
  prompts_.closeAnswers = {CloseSaveAnswer::Cancel};
  window_->closeCommand();
  EXPECT_EQ(prompts_.asked.count(QStringLiteral("close")), 1);
  EXPECT_TRUE(window_->documentOpen());
}

// Typing at the end of a story's first column: the words flow on into the
// next column when the typing ends, and one undo takes back both columns;
// the same in the document saved as a package and reopened.
TEST_F(EditHistoryTest, TypingInAStoryFlowsOnIntoItsNextFrameAsOneStep) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument("8.5/pub98.t2.pub"));
  const QString package = tempFile(QStringLiteral("story.folx"));
  ASSERT_TRUE(saveAs(package));
  {
    SCOPED_TRACE("the Publisher file");
    typeIntoAStory(true);
  }
  prompts_.closeAnswers = {window::CloseSaveAnswer::DontSave};
  ASSERT_TRUE(open(package));
  SCOPED_TRACE("reopened from a package");
  typeIntoAStory(false);
}

void EditHistoryTest::typeIntoAStory(bool keys) {
  window_->pages().selectPage(1);
  std::vector<document::PageItem*> story;
  const document::ItemList& items = controller().pageList().page(1)->items;
  for (const auto& item : items)
    if (item->isTextBlock() && item->textId != 0) {
      const std::vector<document::PageItem*> frames = document::storyFrom(items, *item);
      if (frames.size() == 2 && frames[1]->textLength() > 0) story = frames;
    }
  ASSERT_EQ(story.size(), 2u) << "no story in two columns on page 2";
  views::PageObjectView* leftView = pageViews().viewById(story[0]->id());
  views::PageObjectView* rightView = pageViews().viewById(story[1]->id());
  ASSERT_TRUE(leftView && rightView && leftView->isTextBlock() && rightView->isTextBlock());
  views::TextBlockView& left = *leftView->asTextBlock();
  views::TextBlockView& right = *rightView->asTextBlock();
  const QString before = left.edit->text() + right.edit->text();
  const QString rightBefore = right.edit->text();
  ASSERT_TRUE(left.edit->textFits());

  window_->objects().makeCurrent(&left);
  left.beginEditing();  // caret at the end of the column
  const int end = left.edit->textLength();
  const QString typed = QStringLiteral(" one two three four five six seven eight nine ten eleven twelve");
  QTest::keyClicks(window_->pageView(), typed);
  EXPECT_FALSE(left.edit->textFits());  // more than the column holds, for now
  ASSERT_NE(window_->objects().moreTextTip(), nullptr);
  EXPECT_TRUE(window_->objects().moreTextTip()->isVisible());
  const int steps = stack().count();
  key(Qt::Key_Escape);
  EXPECT_FALSE(window_->objects().moreTextTip()->isVisible());  // it all fits now

  EXPECT_EQ(stack().count(), steps + 1);
  EXPECT_TRUE(left.edit->textFits());
  EXPECT_NE(right.edit->text(), rightBefore);
  EXPECT_EQ(left.edit->text() + right.edit->text(), before.left(end) + typed + before.mid(end));
  if (keys) shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  else ribbon().undoButton->click();
  EXPECT_EQ(left.edit->text() + right.edit->text(), before);
  EXPECT_EQ(right.edit->text(), rightBefore);
  if (keys) shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  else ribbon().redoButton->click();
  EXPECT_EQ(left.edit->text() + right.edit->text(), before.left(end) + typed + before.mid(end));
}

// The Undo button takes typing back while it goes on: the session becomes
// a step and is undone at once; Redo brings it back.
TEST_F(EditHistoryTest, TheUndoButtonUndoesTypingWhileItGoesOn) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::Ribbon& r = ribbon();
  views::TextBlockView* block = nullptr;
  for (const auto& view : pageViews().views())
    if (views::TextBlockView* b = view->asTextBlock(); b && b->edit->textLength() > 0) block = b;
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(stack().count(), 0);
  EXPECT_FALSE(r.undoButton->isEnabled());

  window_->objects().makeCurrent(block);
  block->beginEditing();
  block->edit->caretToEnd();
  const QString before = block->edit->text();
  EXPECT_FALSE(r.undoButton->isEnabled());  // nothing typed yet
  QTest::keyClicks(window_->pageView(), QStringLiteral("xyz"));
  ASSERT_EQ(block->edit->text(), before + "xyz");
  EXPECT_TRUE(r.undoButton->isEnabled());
  EXPECT_FALSE(r.redoButton->isEnabled());
  EXPECT_EQ(stack().count(), 0);

  r.undoButton->click();
  EXPECT_EQ(block->edit->text(), before);
  EXPECT_EQ(stack().count(), 1);
  EXPECT_FALSE(r.undoButton->isEnabled());
  EXPECT_TRUE(r.redoButton->isEnabled());
  r.redoButton->click();
  EXPECT_EQ(block->edit->text(), before + "xyz");
}

TEST_F(EditHistoryTest, InsideTheEditorItsOwnUndoWorks) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addBlock(QStringLiteral("abc"));
  ASSERT_NE(block, nullptr);
  block->beginEditing();
  block->edit->caretToEnd();
  const int steps = stack().count();
  QTest::keyClicks(window_->pageView(), QStringLiteral("d"));
  EXPECT_EQ(block->edit->text(), QStringLiteral("abcd"));
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(block->edit->text(), QStringLiteral("abc"));  // the editor's undo
  EXPECT_EQ(stack().count(), steps);
  EXPECT_TRUE(block->editing);
}

// --- The last page --------------------------------------------------------------------------

TEST_F(EditHistoryTest, TheLastPageStaysThroughUndoAndRedo) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::PageCommands& pages = window_->pages();
  pages.insertPage();
  pages.selectPage(0);
  prompts_.deleteAnswers = {true};
  pages.deletePage();  // the document's own page: the inserted one is left
  ASSERT_EQ(pageCount(), 1);
  EXPECT_FALSE(ribbon().deletePageButton->isEnabled());
  prompts_.deleteAnswers = {true};
  pages.deletePage();  // refused before it asks
  EXPECT_EQ(pageCount(), 1);
  EXPECT_EQ(prompts_.asked.count(QStringLiteral("delete")), 1);
  EXPECT_EQ(controller().takePage(0), nullptr);

  const struct {
    bool undo;
    int pages;
    bool deleteEnabled;
  } moves[] = {{true, 2, true}, {true, 1, false}, {false, 2, true}, {false, 1, false},
               {true, 2, true}, {true, 1, false}, {true, 1, false}};
  for (const auto& m : moves) {
    if (m.undo) window_->history().undo();
    else window_->history().redo();
    EXPECT_EQ(pageCount(), m.pages);
    EXPECT_EQ(window_->thumbnailList()->model()->rowCount(), m.pages);
    EXPECT_EQ(ribbon().deletePageButton->isEnabled(), m.deleteEnabled);
    EXPECT_GE(pages.selectedPage(), 0);
  }
  // The page left after undoing everything is the document's own.
  EXPECT_FALSE(controller().pageList().page(0)->blank);
}

}  // namespace
