// Shared set-up of the view tests: a page scene, an observer that logs what
// the views tell it, a work folder, libwren loaded, small pictures written on
// the fly, and the items the views show.
#pragma once

#include "engines/LibraryLoader.h"
#include "tests/views/ViewLog.h"
#include "views/PageObjectView.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace views_test {


class ViewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    views::setViewObserver(&main_);
    ASSERT_TRUE(work_.isValid());
    const platform::Result loaded = engines::LibraryLoader::instance().load(engines::Library::Wren, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
  }
  void TearDown() override { views::setViewObserver(nullptr); }

  QString workFolder() const { return work_.path() + QLatin1Char('/'); }

  // A picture whose left half is red and right half blue, saved as `name`
  // in the work folder in the format its extension names.
  QString twoColourPicture(const QString& name, int width, int height) const {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    painter.end();
    const QString path = workFolder() + name;
    EXPECT_TRUE(picture.save(path));
    return path;
  }

  // Presses, moves and releases the left button at scene points, as the
  // page panel delivers them.
  void mouse(QEvent::Type type, QPointF scenePos) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setButtonDownScenePos(Qt::LeftButton, pressAt_);
    if (type == QEvent::GraphicsSceneMousePress) pressAt_ = scenePos;
    QApplication::sendEvent(&scene_, &event);
  }
  void drag(QPointF from, QPointF to) {
    mouse(QEvent::GraphicsSceneMousePress, from);
    mouse(QEvent::GraphicsSceneMouseMove, to);
    mouse(QEvent::GraphicsSceneMouseRelease, to);
  }

  // An item whose view's frame is `panelFrame` on the page panel: a picture
  // over `path` (which it owns), or a text item. The fixture keeps it, so it
  // outlives the views made over it within a test.
  document::PageItem& pictureItem(const views::Rect& panelFrame, const QString& path = {}) {
    items_.push_back(std::make_unique<document::PageItem>(path, views::offPanel(panelFrame)));
    return *items_.back();
  }
  document::PageItem& textItem(const views::Rect& panelFrame) {
    items_.push_back(document::newTextItem(views::offPanel(panelFrame)));
    return *items_.back();
  }

  // Declared first, destroyed last: after the scene and every view.
  document::ItemList items_;
  ViewLog main_;
  QGraphicsScene scene_;
  QTemporaryDir work_;
  QPointF pressAt_;
};

}  // namespace views_test
