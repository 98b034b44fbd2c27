// The document's undo steps without a window: each edit of a table is done
// on the items, recorded, undone, redone and saved, and the document and the
// saved package are read back as `--info` reads them. No view is made.
#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "document/PagePlacement.h"
#include "shell/HeadlessDriver.h"
#include "shell/InfoCommand.h"
#include "tests/support/OutsideLibraries.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using document::DocumentController;
using document::ItemId;
using document::PageItem;
using document::Rect;

// QStringLiteral takes only a string literal, so the build has to define QUILLMARK_CORPUS with its
// quotes.
const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);
// Built from kCorpus, so it has to stay below it: objects at namespace scope are initialised in
// the order they are defined in a file.
const QString kDocument = kCorpus + QStringLiteral("/14.0/REG-TST2-pub2010.pub");  // 4 pages, text and pictures

// Lists the open document in this process. The array is compared whole after undo and redo, so a
// side effect on another page or object shows up as well as the edit itself.
QJsonArray infoPages(const DocumentController& controller) {
  return shell::documentInfo(QString(), controller).value(QStringLiteral("pages")).toArray();
}

// The pages of the package at `path` as the real executable lists them.
QJsonArray packagePages(const QString& path) {
  QProcess info;
  info.start(QStringLiteral(QUILLMARK_BIN_DIR "/quillmark"), {QStringLiteral("--info"), path});
  // A program that cannot start, runs for more than two minutes or exits with an error gives an
  // empty array, and the caller's expectation has to catch that.
  if (!info.waitForFinished(120000) || info.exitCode() != 0) return {};
  return QJsonDocument::fromJson(info.readAllStandardOutput()).object().value(QStringLiteral("pages")).toArray();
}

// `page` counts from 0. An index past the end gives an empty array and no crash, because reading a
// const QJsonArray out of range yields an undefined value that converts to an empty object.
QJsonArray objectsOf(const QJsonArray& pages, int page) {
  return pages[page].toObject().value(QStringLiteral("views")).toArray();
}

// Same order of edges as the listing's "frame", so that the two arrays can be compared with ==:
// {50, 50, 250, 100} becomes [50, 50, 250, 100].
QJsonArray frameJson(const Rect& r) { return QJsonArray{r.left, r.top, r.right, r.bottom}; }

// The first item on any page for which `wanted` holds, with its page.
std::pair<int, PageItem*> findItem(DocumentController& controller, const std::function<bool(const PageItem&)>& wanted) {
  // Goes by page and then by position in the page's items, so the same condition finds the same
  // item in a freshly opened document. The page keeps ownership of the item; the pointer is good
  // only while the item lives.
  for (int p = 0; p < controller.pageList().count(); ++p)
    for (const auto& item : controller.pageList().page(p)->items)
      if (wanted(*item)) return {p, item.get()};
  return {-1, nullptr};
}

bool hasObject(const QJsonArray& pages, int page, const std::function<bool(const QJsonObject&)>& wanted) {
  for (const QJsonValue& object : objectsOf(pages, page))
    if (wanted(object.toObject())) return true;
  return false;
}

// Fixture that loads the outside libraries anew for a test and unloads them afterwards, and gives
// it two temporary folders: `out` for saved packages and `appData` to stand for the user's
// settings folder.
class EditSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the corpus the tests are skipped, not failed. GoogleTest still calls TearDown after
    // a skip here, so unloading has to work when nothing was loaded.
    if (!QFileInfo::exists(kDocument)) GTEST_SKIP() << "no " << kDocument.toStdString();
    ASSERT_TRUE(out.isValid());
    ASSERT_TRUE(appData.isValid());
    // Set before the libraries are loaded, so that they start with the temporary folder. The
    // process started by packagePages inherits it too.
    qputenv("APPDATA", appData.path().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Kestrel, engines::Library::Wren, engines::Library::Finch}));
  }
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }
  QTemporaryDir out;
  QTemporaryDir appData;
};

// An edit: `act` changes the document and records its step; `check` says
// whether a listing shows the edit (in memory, and read back from the
// package saved afterwards).
struct Edit {
  // Also names the saved package, with dashes for spaces, so it must be unique: "turn a picture"
  // is saved as turn-a-picture.folx.
  const char* name;
  // Must leave exactly one step in the history. It returns void because the ASSERT macros inside
  // it need that.
  std::function<void(DocumentController&)> act;
  // Has to be false for the document as opened and true after the edit; otherwise it would prove
  // nothing.
  std::function<bool(const QJsonArray&)> check;
};

// Runs the edits from a table, one freshly opened document for each, so that no edit depends on
// the one before. The acts store what they found in the locals below and the checks read them by
// reference, so these locals must be declared before the table.
TEST_F(EditSteps, EachEditIsUndoneRedoneAndSaved) {
  // What the acts found, for their checks.
  Rect moved;
  QString movedText;
  Rect turned;
  int turnedPage = -1;
  QString removedText;
  int pagesBefore = 0;
  QJsonArray firstPageBefore;

  const std::vector<Edit> edits = {
      {"move a text block",
       [&](DocumentController& c) {
         auto [page, item] = findItem(c, [](const PageItem& i) { return i.textLength() > 5 && i.rotation == 0; });
         // The check looks at page 0 only, so an item found on another page must stop the test
         // here.
         ASSERT_EQ(page, 0);
         // Taken before the item is placed: the step needs both placements, and the old one cannot
         // be read from the item afterwards.
         const document::Placement before = document::placementOf(*item);
         // All four edges shift, so the size stays: a frame of 100, 200, 300, 250 becomes 130,
         // 220, 330, 270.
         moved = {before.frame.left + 30, before.frame.top + 20, before.frame.right + 30, before.frame.bottom + 20};
         movedText = item->text()->text();
         ASSERT_TRUE(c.placeItem(item->id(), moved, 0));
         // The item has already moved; the step records the change by item id, with the placement
         // after it read back from the item.
         c.history().push(new document::PlacementStep(c, "Move", item->id(), before, document::placementOf(*item)));
       },
       [&](const QJsonArray& pages) {
         return hasObject(pages, 0, [&](const QJsonObject& o) {
           // The text is compared along with the frame, so another object that happens to lie at
           // the new place does not pass for the moved one.
           return o.value("frame").toArray() == frameJson(moved) && o.value("text").toString() == movedText;
         });
       }},
      {"turn a picture",
       [&](DocumentController& c) {
         auto [page, item] = findItem(c, [](const PageItem& i) { return i.isPicture() && i.rotation == 0; });
         // A picture may be on any page, so the page found is kept for the check.
         ASSERT_GE(page, 0);
         turnedPage = page;
         const document::Placement before = document::placementOf(*item);
         turned = document::turnedAboutCentre(before.frame);
         ASSERT_TRUE(c.placeItem(item->id(), turned, 90));
         c.history().push(new document::PlacementStep(c, "Rotate", item->id(), before, document::placementOf(*item)));
       },
       [&](const QJsonArray& pages) {
         return hasObject(pages, turnedPage, [&](const QJsonObject& o) {
           return o.value("kind") == "picture" && o.value("rotation").toInt() == 90 &&
                  o.value("frame").toArray() == frameJson(turned);
         });
       }},
      {"change a text",
       [&](DocumentController& c) {
         auto [page, item] = findItem(c, [](const PageItem& i) { return i.textLength() > 5; });
         ASSERT_EQ(page, 0);
         // Must be read before setText, since the step is given the whole content from before and
         // after.
         const QByteArray before = document::textContent(*item);
         item->text()->setText(QStringLiteral("Changed words"));
         c.history().push(new document::TextStep(c, "Typing", item->id(), before, document::textContent(*item)));
       },
       [](const QJsonArray& pages) {
         return hasObject(pages, 0, [](const QJsonObject& o) { return o.value("text") == "Changed words"; });
       }},
      {"remove a text block",
       [&](DocumentController& c) {
         auto [page, item] = findItem(c, [](const PageItem& i) { return i.textLength() > 5; });
         ASSERT_EQ(page, 0);
         // Copied while the item is still on its page; the check has only this text to go by.
         removedText = item->text()->text();
         // Nothing is removed before this line: pushing the step is what carries out the removal,
         // unlike the edits above, which change the item first and then record it.
         c.history().push(new document::ObjectStep(c, "Remove", document::ObjectStep::Change::Remove, item->id()));
       },
       [&](const QJsonArray& pages) {
         // Absence alone would prove little, but the loop also expects this check to fail on the
         // opened document, which shows that the text was listed before.
         return !hasObject(pages, 0, [&](const QJsonObject& o) { return o.value("text") == removedText; });
       }},
      {"add a text block",
       [](DocumentController& c) {
         std::unique_ptr<PageItem> item = document::newTextItem({50, 50, 250, 100});
         item->text()->setText(QStringLiteral("Added words"));
         // Read before the move on the next line, which leaves `item` null.
         const ItemId id = item->id();
         // An index equal to the item count puts the new block last on the page.
         c.putItem(0, c.pageList().page(0)->items.size(), std::move(item));
         c.history().push(new document::ObjectStep(c, "Add Text", document::ObjectStep::Change::Add, id));
       },
       [](const QJsonArray& pages) {
         return hasObject(pages, 0, [](const QJsonObject& o) {
           return o.value("text") == "Added words" && o.value("frame").toArray() == frameJson({50, 50, 250, 100});
         });
       }},
      {"insert a page",
       [&](DocumentController& c) {
         pagesBefore = c.pageList().count();
         // The new page goes in after the current one, so with page 0 current its index must be 1.
         c.pageList().setCurrentPage(0);
         const int index = c.insertPage();
         ASSERT_EQ(index, 1);
         c.history().push(new document::PageStep(c, document::PageStep::Change::Insert, index));
       },
       [&](const QJsonArray& pages) { return pages.size() == pagesBefore + 1 && objectsOf(pages, 1).isEmpty(); }},
      {"delete a page",
       [&](DocumentController& c) {
         pagesBefore = c.pageList().count();
         // As with removing an object, the push does the deleting; the page count has to drop by
         // one, from 4 to 3 in this document.
         c.history().push(new document::PageStep(c, document::PageStep::Change::Delete, 1));
       },
       [&](const QJsonArray& pages) { return pages.size() == pagesBefore - 1; }},
      {"move a page down",
       [&](DocumentController& c) {
         // Listed before the move, because afterwards these objects belong to the page at index 1.
         firstPageBefore = objectsOf(infoPages(c), 0);
         c.pageList().setCurrentPage(0);
         const int to = c.movePageDown();
         ASSERT_EQ(to, 1);
         c.history().push(new document::PageMoveStep(c, 0, to));
       },
       [&](const QJsonArray& pages) {
         // Texts and frames come back from a package as they were; compare those.
         const QJsonArray second = objectsOf(pages, 1);
         // Equal sizes are required first, so that the loop below can use one index for both
         // arrays.
         if (second.size() != firstPageBefore.size()) return false;
         for (qsizetype k = 0; k < second.size(); ++k)
           if (second[k].toObject().value("frame") != firstPageBefore[k].toObject().value("frame")) return false;
         return true;
       }},
  };

  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
    DocumentController& controller = driver.controller();
    ASSERT_TRUE(driver.openAndWait(kDocument).ok());
    const QJsonArray opened = infoPages(controller);

    edit.act(controller);
    // A failed ASSERT inside `act` returns only from that lambda, so the test has to stop itself
    // here before it uses half-made results.
    if (HasFatalFailure()) return;
    EXPECT_FALSE(edit.check(opened)) << "the document showed the edit before it";
    // One edit must be one step; otherwise the single undo below could not bring back the opened
    // document.
    ASSERT_EQ(controller.history().count(), 1);
    const QJsonArray done = infoPages(controller);
    EXPECT_TRUE(edit.check(done));
    controller.history().undo();
    EXPECT_EQ(infoPages(controller), opened);
    controller.history().redo();
    EXPECT_EQ(infoPages(controller), done);

    const QString package = out.filePath(QString::fromLatin1(edit.name).replace(' ', '-') + ".folx");
    // Saved after the redo, so the package must hold the edit as the redo rebuilt it, not only as
    // it was first made.
    ASSERT_TRUE(controller.saveDocument(package).ok());
    EXPECT_TRUE(edit.check(packagePages(package))) << "as read back from the package";
    controller.closeDocument();
  }
}

// A story in several frames, edited in its first frame and in a later one:
// the text flows on through the frames after the edited one, never back,
// and the edit with the text it moved is one step.
TEST_F(EditSteps, AStoryFlowsOnFromTheFrameEditedAsOneStep) {
  const QString file = kCorpus + QStringLiteral("/8.5/pub98.t2.pub");
  if (!QFileInfo::exists(file)) GTEST_SKIP() << "no " << file.toStdString();
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  DocumentController& controller = driver.controller();
  ASSERT_TRUE(driver.openAndWait(file).ok());

  // A story whose second frame holds text already.
  std::vector<PageItem*> story;
  int storyPage = -1;
  // The `break` below leaves only the loop over items; the test for an empty story is what ends
  // the loop over pages.
  for (int p = 0; p < controller.pageList().count() && story.empty(); ++p)
    for (const auto& item : controller.pageList().page(p)->items)
      if (item->isTextBlock() && item->textId != 0) {
        std::vector<PageItem*> frames = document::storyFrom(controller.pageList().page(p)->items, *item);
        // The first frame must fit its text beforehand, so that any overflow later comes from the
        // typing, and the second must have text that can be pushed along.
        if (frames.size() >= 2 && frames[1]->textLength() > 0 && frames[0]->text()->textFits()) {
          story = std::move(frames);
          storyPage = p;
          break;
        }
      }
  ASSERT_GE(story.size(), 2u) << "no story in two frames";
  PageItem& first = *story[0];
  PageItem& second = *story[1];
  // Frames joined in story order give the whole text wherever it breaks between frames, so flowing
  // may move the breaks but must not lose or repeat a character.
  const auto joined = [&] {
    QString all;
    for (const PageItem* frame : story) all += frame->text()->text();
    return all;
  };
  const QString original = joined();
  const QString secondBefore = second.text()->text();

  // Typed at the end of the first frame: more than it holds.
  const QString typed = QStringLiteral(" one two three four five six seven eight nine ten eleven twelve");
  const int end = first.textLength();
  QByteArray before = document::textContent(first);
  // An empty selection at the end makes replaceSelection insert without replacing anything.
  first.text()->selectRange(end, 0);
  first.text()->replaceSelection(typed);
  // The caret asked for lies after the 63 typed characters: with 200 in the frame before, that is
  // 263. Part of the text moves on to the next frame, so the caret returned must be within what
  // the first frame still holds.
  const int caret = document::recordTextChange(controller, first, "Typing", before, end + int(typed.size()));
  EXPECT_LE(caret, first.textLength());
  EXPECT_EQ(controller.history().count(), 1);
  EXPECT_TRUE(first.text()->textFits());
  EXPECT_NE(second.text()->text(), secondBefore);
  // The typed words belong between the first frame's old text and that of the later frames, which
  // original.mid(end) gives.
  const QString edited = original.left(end) + typed + original.mid(end);
  EXPECT_EQ(joined(), edited);
  controller.history().undo();
  EXPECT_EQ(joined(), original);
  // Undo must restore the later frame as well, although the step was recorded for the first one.
  EXPECT_EQ(second.text()->text(), secondBefore);
  controller.history().redo();
  EXPECT_EQ(joined(), edited);

  // Edited in the second frame: the first keeps its text.
  const QString firstText = first.text()->text();
  before = document::textContent(second);
  second.text()->selectRange(0, 0);
  second.text()->replaceSelection(QStringLiteral("Later "));
  // 6 is the length of "Later ", which puts the caret just after the inserted word.
  document::recordTextChange(controller, second, "Typing", before, 6);
  EXPECT_EQ(controller.history().count(), 2);
  EXPECT_EQ(first.text()->text(), firstText);
  // The insertion comes right after the first frame's text, so the expected story is split at
  // firstText.size() and not at the old `end`.
  EXPECT_EQ(joined(), firstText + QStringLiteral("Later ") + edited.mid(firstText.size()));
  controller.history().undo();
  EXPECT_EQ(joined(), edited);
  // Redone so that the package saved below contains both edits.
  controller.history().redo();

  // The package keeps the flowed text where it flowed to.
  const QString package = out.filePath("story.folx");
  ASSERT_TRUE(controller.saveDocument(package).ok());
  const QJsonArray pages = packagePages(package);
  // Also stops the test when the package could not be listed, since the array is empty then.
  ASSERT_GT(pages.size(), storyPage);
  QString listed;
  // The texts of the page are joined before the search, because the flow decides which frame the
  // words end up in.
  for (const QJsonValue& object : objectsOf(pages, storyPage)) listed += object.toObject().value("text").toString();
  EXPECT_TRUE(listed.contains(QStringLiteral("Later "))) << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("eleven twelve"))) << listed.toStdString();
  controller.closeDocument();
}

}  // namespace
