/*
 * Checks that SkinIcons supplies a visible picture for each listed name, prefers the desktop theme
 * where a standard name exists, and scales the welcome picture without distortion. Icons are
 * rendered to images and judged by their pixels, since a non-null QIcon may still draw nothing.
 * The theme test swaps Qt's global icon theme for a small one built on disk and puts the old one
 * back at the end.
 */
#include "shell/window/SkinIcons.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The share of pixels that are not fully transparent.
double coverage(const QImage& image) {
  // A pixel counts as soon as its alpha is above zero, so faint edges count in full. The image
  // must not be empty, as its area is the divisor.
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
  return double(drawn) / (image.width() * image.height());
}

TEST(SkinIcons, EveryNamedIconIsDrawn) {
  const char* names[] = {
      "open", "save", "print", "close", "pdf", "word", "powerpoint", "image", "view", "edit",
      "add-text", "add-image", "rotate", "remove", "bold", "italic", "underline", "align-left",
      "align-center", "align-right", "font-color", "font-grow", "font-shrink", "insert-page",
      "delete-page", "page-up", "page-down", "first-page", "previous-page", "next-page",
      "last-page", "about", "exit", "back", "publisher-document", "folx-document", "quillmark"};
  for (const char* name : names) {
    const QIcon icon = window::SkinIcons::ownIcon(name);
    ASSERT_FALSE(icon.isNull()) << name;
    for (const int side : {16, 32, 64}) {
      const QImage image = icon.pixmap(side, side).toImage();
      EXPECT_EQ(image.size(), QSize(side, side)) << name;
      // At 16 by 16 there are 256 pixels, and 0.05 of them is 12.8, so 13 drawn pixels are enough
      // to pass.
      EXPECT_GT(coverage(image), 0.05) << name << " at " << side;
    }
  }
  EXPECT_TRUE(window::SkinIcons::ownIcon("no-such-icon").isNull());
  EXPECT_TRUE(window::SkinIcons::icon("no-such-icon").isNull());
}

TEST(SkinIcons, ThemeFirstWhereAStandardNameExists) {
  // A theme named probe that holds a single icon, a solid red document-open, so a red pixel can
  // only have come from the theme.
  QTemporaryDir root;
  const QString folder = root.path() + "/probe/32x32/actions";
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile index(root.path() + "/probe/index.theme");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=probe\nDirectories=32x32/actions\n\n"
              "[32x32/actions]\nSize=32\nType=Fixed\n");
  // Closing flushes the buffered text, which must be on disk before Qt looks the theme up.
  index.close();
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(folder + "/document-open.png"));

  // Search paths and theme name belong to the whole process, so they are kept here and restored
  // below for the tests that follow.
  const QStringList oldPaths = QIcon::themeSearchPaths();
  const QString oldTheme = QIcon::themeName();
  QIcon::setThemeSearchPaths({root.path()});
  QIcon::setThemeName("probe");

  const auto centre = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage().pixel(16, 16); };
  EXPECT_EQ(window::SkinIcons::standardName("open"), "document-open");
  EXPECT_EQ(centre(window::SkinIcons::icon("open")), QColor(Qt::red).rgba());
  // A standard name the theme lacks, and a name without a standard one: the project's own.
  for (const char* name : {"save", "pdf"})
    EXPECT_EQ(window::SkinIcons::icon(name).pixmap(32, 32).toImage(),
              window::SkinIcons::ownIcon(name).pixmap(32, 32).toImage())
        << name;
  EXPECT_TRUE(window::SkinIcons::standardName("pdf").isEmpty());

  QIcon::setThemeName(oldTheme);
  QIcon::setThemeSearchPaths(oldPaths);
}

TEST(SkinIcons, WelcomePictureFitsKeepingItsProportions) {
  const QSize natural = window::SkinIcons::welcomeSize();
  ASSERT_FALSE(natural.isEmpty());
  // The height allows no enlargement, so the drawing keeps its natural size in the middle of a
  // canvas four times as wide. With a natural width of 100 the canvas is 400 wide and the drawing
  // covers 150 to 250. Column 2 is therefore empty, and the central crop holds the whole drawing.
  const QPixmap wide = window::SkinIcons::welcomePicture(QSize(natural.width() * 4, natural.height()));
  ASSERT_EQ(wide.size(), QSize(natural.width() * 4, natural.height()));
  const QImage image = wide.toImage();
  EXPECT_EQ(qAlpha(image.pixel(2, image.height() / 2)), 0);  // beside the fitted drawing
  EXPECT_GT(coverage(image.copy(QRect(image.width() / 2 - natural.width() / 2, 0, natural.width(),
                                      natural.height()))),
            0.3);
  // A default QSize is invalid, and the answer to it is a null pixmap.
  EXPECT_TRUE(window::SkinIcons::welcomePicture(QSize()).isNull());
}

}  // namespace
