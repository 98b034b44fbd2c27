// The fixture of the in-process window tests: a window with its questions
// answered by FakePrompts, a data folder of the run, corpus files, and
// opening and saving through the window's own commands.
#pragma once

#include "FakePrompts.h"

#include "../support/OutsideLibraries.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProgressReport.h"
#include "shell/window/Ribbon.h"
#include "shell/window/StatusNavigation.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace windowtest {

using window::CloseSaveAnswer;
using window::MainWindow;

inline constexpr int kOpenTimeoutMs = 120000;

inline QString corpusFile(const char* name) {
  return QDir::cleanPath(QStringLiteral(QUILLMARK_CORPUS "/") + QLatin1String(name));
}

// One data folder for the whole run: each run keeps a locked folder there
// until it ends.
inline QString appDataFolder() { return QDir::currentPath() + QStringLiteral("/window-test-appdata"); }

inline const char* const kOnePage = "9.0/text-format.pub";
inline const char* const kThreePages = "8.0/test97.pub";
// A Publisher 1.0 signature over a zone table that points past the end.
inline QString unreadableFile() {
  return QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/kestrel/data/v1-zones-outside-file.pub");
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    qputenv("APPDATA", appDataFolder().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries());
  }

  void TearDown() override {
    window_.reset();
    testsupport::reloadOutsideLibraries();
  }

  bool corpusPresent() const { return QFileInfo::exists(corpusFile(kOnePage)); }

  window::WindowOptions options(const QString& libraryFolder = QStringLiteral(QUILLMARK_BIN_DIR)) {
    window::WindowOptions o;
    o.libraryFolder = libraryFolder;
    o.skinFolder = QStringLiteral(QUILLMARK_BIN_DIR);
    o.settingsFile = settingsFile();
    o.prompts = &prompts_;
    return o;
  }

  MainWindow& makeWindow(const window::WindowOptions& o) {
    window_ = std::make_unique<MainWindow>(o);
    window_->show();
    QCoreApplication::processEvents();
    return *window_;
  }
  MainWindow& makeWindow() { return makeWindow(options()); }

  QString settingsFile() const { return temp_.filePath(QStringLiteral("Config.ini")); }
  QString tempFile(const QString& name) const { return temp_.filePath(name); }

  // Opens `path` through the open dialog; true when the document was built.
  bool open(const QString& path) {
    QSignalSpy opened(window_.get(), &MainWindow::documentOpened);
    prompts_.openAnswers.push_back(path);
    window_->openCommand();
    if (opened.isEmpty() && !opened.wait(kOpenTimeoutMs)) return false;
    return opened.first().first().toBool();
  }

  // A window with the corpus `file` open, active, the page area focused.
  bool openDocument(const char* file) {
    makeWindow();
    if (!open(corpusFile(file))) return false;
    QApplication::setActiveWindow(window_.get());
    window_->pageView()->setFocus();
    QCoreApplication::processEvents();
    return true;
  }

  // Saves the open document as a package through the save dialog.
  // Save As, the dialog answered with `path`.
  bool saveAs(const QString& path) {
    prompts_.saveAnswers.push_back(path);
    window_->saveAsCommand();
    return QFileInfo::exists(path);
  }

  bool waitForExport() {
    QSignalSpy ended(window_.get(), &MainWindow::exportEnded);
    if (ended.isEmpty() && !ended.wait(kOpenTimeoutMs)) return false;
    return ended.first().first().toBool();
  }

  window::Ribbon& ribbon() { return *window_->ribbon(); }

  // The no-document state.
  void expectNoDocument() {
    EXPECT_FALSE(window_->documentOpen());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quillmark"));
    EXPECT_FALSE(ribbon().tabsEnabled());
    EXPECT_EQ(ribbon().currentTab(), window::Ribbon::EditTab);
    EXPECT_FALSE(window_->navigation()->shown());
    EXPECT_TRUE(window_->welcomePicture()->isVisible());
    EXPECT_FALSE(window_->pageView()->isVisible());
    EXPECT_EQ(window_->thumbnailList()->model()->rowCount(), 0);
    EXPECT_TRUE(window_->editMode());
    EXPECT_TRUE(ribbon().isEnabled());
    EXPECT_FALSE(window_->progress().visible());
  }

  QTemporaryDir temp_;
  windowtest::FakePrompts prompts_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace windowtest
