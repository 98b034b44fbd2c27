// An open through the application's controller with the real engine.
#include "tests/support/OutsideLibraries.h"
#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "shell/HeadlessDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

class KestrelOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo(kCorpus).isDir()) GTEST_SKIP() << "corpus not found at " << kCorpus.toStdString();
    ASSERT_TRUE(appData.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries({engines::Library::Kestrel}));
  }
  QTemporaryDir appData;
};

TEST_F(KestrelOpen, APublisherFileOpensWithItsPagesAndTextLinks) {
  shell::HeadlessDriver driver;
  const auto outcome = driver.openAndWait(kCorpus + QStringLiteral("/8.5/pub98t1.pub"));
  ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
  // Two pages: the blank master page is no longer a page of its own.
  EXPECT_EQ(driver.controller().pageCount(), 2);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_TRUE(QFileInfo::exists(driver.controller().pageDocumentPath(n)));
    EXPECT_TRUE(QFileInfo::exists(driver.controller().pagePdfDocumentPath(n)));
  }
  const auto& pages = driver.controller().linkPageNumbers();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], 2);
}

// A damaged Publisher 1.0 file, and a Publisher 2002 file whose only page is
// blank: the reader hands on no page without objects, so neither opens, each
// with its own reason and no page document left behind.
TEST_F(KestrelOpen, ADocumentWithoutReadablePagesEndsWithItsReasonAndNoPage) {
  struct Case {
    QString file;
    platform::Failure failure;
  };
  const Case cases[] = {
      {QStringLiteral(QUILLMARK_TEST_DATA "/v1-zones-outside-file.pub"),
       platform::Failure::Damaged},
      {kCorpus + QStringLiteral("/10.0/metadata.pub"), platform::Failure::NoPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    shell::HeadlessDriver driver;
    const auto outcome = driver.openAndWait(c.file);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(driver.controller().openFailure().failure(), c.failure);
    EXPECT_EQ(driver.controller().pageCount(), 0);
    EXPECT_TRUE(QDir(driver.controller().workFolder())
                    .entryList({QStringLiteral("*.svg")}, QDir::Files)
                    .isEmpty());
  }
}

}  // namespace
