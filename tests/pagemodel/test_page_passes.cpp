// The page passes on small page documents: what buildPage leaves and
// returns, and what stripPage removes.
#include "PassFixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// The box is not empty on purpose: the strip step leaves a picture with a 0 by 0 box in place, so
// such a picture could not show removal.
constexpr const char* kPicture =
    "<svg:image x=\"10\" y=\"10\" width=\"20\" height=\"20\" atIndex=\"2\" "
    "xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>";

TEST(PagePasses, StripPageRemovesTextPicturesAndTheProgramsOwnLines) {
  FontAnswers fonts;
  // The x1 values serve as labels, so that the check below can tell which of the four lines
  // survived.
  PageFile file(pageWith("<svg:line pub-owner=\"vorlune\" x1=\"0\"/>"
                         "<svg:line pub-owner=\"Vorlune\" x1=\"1\"/>"
                         "<svg:line x1=\"2\"/>"
                         "<svg:line pub-owner=\"vorlune2\" x1=\"3\"/>" +
                         textObject({0, 0, 100, 50}, paragraph(span("Text"))) + "<svg:g>" +
                         textObject({0, 60, 100, 50}, paragraph(span("Grouped"))) + "</svg:g>" + kPicture +
                         "<svg:rect x=\"5\" y=\"5\" width=\"5\" height=\"5\"/>"));
  PageDocument helper;
  helper.stripPage(file.path());
  EXPECT_EQ(helper.tree(), nullptr) << "released";

  // stripPage has released its tree, so the saved file is loaded again; the checks below see what
  // was written, not what was in memory.
  ASSERT_TRUE(helper.loadPage(file.path()));
  std::vector<std::string> kept;
  for (Node* line : elements(helper.tree(), svg::kLine)) kept.push_back(attribute(line, "x1"));
  EXPECT_EQ(kept, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(elements(helper.tree(), svg::kText).empty());
  EXPECT_TRUE(elements(helper.tree(), svg::kImage).empty());
  EXPECT_EQ(elements(helper.tree(), "svg:rect").size(), 1u);
  // The group stays even though the text object inside it was removed.
  EXPECT_EQ(elements(helper.tree(), "svg:g").size(), 1u);
}

// The page just built, stripped while still loaded, is saved as stripPage
// writes the built page from its file.
TEST(PagePasses, StrippingTheLoadedPageWritesWhatStripPageWrites) {
  FontAnswers fonts;
  const std::string page = pageWith("<svg:line pub-owner=\"vorlune\" x1=\"0\"/><svg:line x1=\"2\"/>" +
                                    textObject({0, 0, 100, 50}, paragraph(span("Text"))) + kPicture +
                                    "<svg:rect x=\"5\" y=\"5\" width=\"5\" height=\"5\"/>");
  // Both files start from the same markup, so any difference at the end comes from the route
  // taken.
  PageFile fromFile(page), loaded(page);
  PageDocument helper;
  PageObjects views;
  ChainList chains;
  helper.buildPage(fromFile.path(), fromFile.folder() + "/", 1, views, chains);
  helper.releasePage();
  helper.stripPage(fromFile.path());

  helper.buildPage(loaded.path(), loaded.folder() + "/", 1, views, chains);
  // Taken between building and stripping, this copy shows that stripLoadedPage leaves the file
  // alone, and that the text was still there before the strip.
  const QByteArray built = loaded.contents();
  helper.stripLoadedPage();
  EXPECT_NE(helper.tree(), nullptr) << "still loaded";
  EXPECT_EQ(loaded.contents(), built) << "not saved until asked";
  ASSERT_TRUE(helper.savePage());
  helper.releasePage();
  EXPECT_EQ(loaded.contents(), fromFile.contents());
  EXPECT_FALSE(loaded.contents().contains("svg:text"));
  EXPECT_TRUE(built.contains("svg:text"));

  // Nothing loaded: nothing to strip.
  helper.stripLoadedPage();
  EXPECT_EQ(helper.tree(), nullptr);
}

TEST(PagePasses, BuildPageRewritesAPageWithoutText) {
  FontAnswers fonts;
  PageFile file(pageWith("<svg:rect x=\"5\" y=\"5\" width=\"5\" height=\"5\"/>"));
  // An old time stamp shows whether the file was written again.
  const std::string path = file.path().toStdString();
  // Access and modification time are both set to 1000000 seconds after the epoch; any write moves
  // the modification time to the present.
  utimbuf old{1000000, 1000000};
  ASSERT_EQ(utime(path.c_str(), &old), 0);

  PageDocument helper;
  PageObjects views;
  ChainList chains;
  EXPECT_EQ(helper.buildPage(file.path(), file.folder() + "/", 1, views, chains),
            (PageSize{816, 1056}));
  EXPECT_NE(QFileInfo(file.path()).lastModified().toSecsSinceEpoch(), 1000000);
  EXPECT_NE(helper.tree(), nullptr) << "the tree stays loaded until releasePage";
  EXPECT_TRUE(views.empty());
  helper.releasePage();
  EXPECT_EQ(helper.tree(), nullptr);
}

TEST(PagePasses, APageThatDoesNotLoadIsLeftAlone) {
  FontAnswers fonts;
  // Neither element is closed, so parsing fails; the 10 by 10 size in the opening tag must not
  // come back as the page size.
  const std::string broken = "<svg:svg width=\"10\" height=\"10\"><svg:text>";
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "broken");
    PageFile file(broken);
    // The folder exists in both rounds; only the file name is wrong when missing is true.
    const QString path = missing ? file.folder() + "/none.svg" : file.path();
    PageDocument helper;
    PageObjects views;
    ChainList chains;
    EXPECT_EQ(helper.buildPage(path, file.folder() + "/", 1, views, chains), (PageSize{0, 0}));
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(chains.empty());
    helper.stripPage(path);
    // stripPage must neither create the missing file nor delete the broken one.
    EXPECT_EQ(QFileInfo::exists(path), !missing);
    if (!missing) {
      EXPECT_EQ(file.contents().toStdString(), broken);
    }
  }
}

TEST(PagePasses, BuildPageUnescapesSpanTextsBeforeLayingThemOut) {
  FontAnswers fonts;
  // Three levels of escaping: the XML parser turns "&amp;amp;lt;" into "&amp;lt;", and unescaping
  // must carry on through "&lt;" to "<".
  PageFile file(pageWith(textObject({0, 0, 300, 50}, paragraph(span("a &amp;amp;lt; b")))));
  PageDocument helper;
  PageObjects views;
  ChainList chains;
  helper.buildPage(file.path(), file.folder() + "/", 1, views, chains);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(blockText(views[0]), "a < b");
  // Saving escapes the plain "<" once, so the file holds "&lt;" and none of the extra levels.
  EXPECT_TRUE(file.contents().contains(">a &lt; b</svg:tspan>"));
}

}  // namespace
