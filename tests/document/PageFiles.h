// Small page files for the page list tests, written into a temporary folder,
// and the real picture and SVG libraries loaded from the build's program
// folder.
#pragma once

#include "engines/LibraryLoader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace document_test {

// Loads libwren.so and libfinch.so from the build; false (with a reason)
// when one is missing.
inline ::testing::AssertionResult loadPictureLibraries() {
  auto& table = engines::LibraryLoader::instance();
  for (engines::Library library : {engines::Library::Wren, engines::Library::Finch}) {
    if (table.isLoaded(library)) continue;
    if (const platform::Result loaded = table.load(library, QStringLiteral(QUILLMARK_BIN_DIR)); !loaded)
      return ::testing::AssertionFailure() << loaded.text().toStdString();
  }
  return ::testing::AssertionSuccess();
}

// A work folder with page images and thumbnails of one colour each.
class PageFolder {
 public:
  PageFolder() { EXPECT_TRUE(dir_.isValid()); }

  QString folder() const { return dir_.path() + QLatin1Char('/'); }
  QString path(const QString& name) const { return folder() + name; }

  // A one-colour PNG of width x height; returns its path.
  QString picture(const QString& name, int width, int height, QColor colour) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = path(name);
    EXPECT_TRUE(image.save(file, "PNG")) << file.toStdString();
    return file;
  }

  // A file with some bytes standing for a page's PDF background.
  QString pdf(const QString& name) const {
    const QString file = path(name);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("%PDF-1.4\n%%EOF\n");
    return file;
  }

  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

 private:
  QTemporaryDir dir_;
};

}  // namespace document_test
