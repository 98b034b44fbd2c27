// The thumbnail list as an item model: the page list keeps it in step with
// its page records and the window's list view shows it.
//
// Two parts, as in a list view with an image list: the items (caption,
// image index, screen position) and the image list (thumbnails of one size,
// 72 x 96 by default). An item shows the image its image index names.
// Positions are slots of a single column, kItemPitch pixels apart; a new
// item is placed in the slot after the last one, as a list view does.
// Main thread only.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

namespace document {

class ThumbnailModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { ImageIndexRole = Qt::UserRole + 1, PositionRole };
  static constexpr int kDefaultImageWidth = 72;
  static constexpr int kDefaultImageHeight = 96;
  static constexpr int kItemPitch = kDefaultImageHeight + 24;  // image and caption

  struct Item {
    QString caption;
    int imageIndex = -1;
    QPoint position;
  };

  explicit ThumbnailModel(QObject* parent = nullptr);

  // QAbstractListModel: DisplayRole is the caption, DecorationRole the image
  // of the item's image index (null when out of range). An image not made
  // yet is shown as a white page of the image size meanwhile: it is made
  // once control returns to the event loop, one image per pass, and its
  // items are then reported changed. So a view shows its first paint at
  // once and asks only for what it shows.
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // --- items
  int itemCount() const { return static_cast<int>(items_.size()); }
  const Item& item(int index) const { return items_.at(index); }
  // Inserts an item at `index` (clamped to 0..count), placed in the slot
  // after the last item.
  void insertItem(int index, const QString& caption, int imageIndex);
  void removeItem(int index);
  void setItem(int index, const Item& item);
  void clearItems();
  // Changes made between the two are reported once, at endUpdate.
  void beginUpdate();
  void endUpdate();
  static QPoint slotPosition(int slot) { return QPoint(0, slot * kItemPitch); }

  // --- the image list
  QSize imageSize() const { return imageSize_; }
  void setImageSize(const QSize& size) { imageSize_ = size; }
  int imageCount() const { return static_cast<int>(images_.size()); }
  // The image at `index`, made now if it was inserted as a maker (null when
  // out of range).
  const QImage& image(int index) const;
  void insertImage(int index, const QImage& image);
  // An image made the first time something asks for it (a thumbnail the
  // list view scrolls to), so that documents nobody looks at cost none.
  using ImageMaker = std::function<QImage()>;
  void insertImage(int index, ImageMaker make);
  // Forgets the makers not yet run (what they would read is going away);
  // their images stay null.
  void dropImageMakers();
  void removeImage(int index);
  void moveImage(int from, int to);
  void replaceImage(int index, const QImage& image);
  void clearImages();

 private:
  void changed(int first, int last);
  // Makes the first image a view asked for and reports the items that show it.
  void makeWanted();

  QList<Item> items_;
  mutable QList<QImage> images_;
  mutable QList<ImageMaker> makers_;  // beside images_: null once made
  mutable QList<int> wanted_;         // images a view asked for, not made yet
  mutable QTimer maker_;              // single shot, 0 ms: makes the next wanted image
  mutable QImage waiting_;            // shown for an image not made yet
  QSize imageSize_{kDefaultImageWidth, kDefaultImageHeight};
  int updateDepth_ = 0;
  bool pendingChange_ = false;
};

}  // namespace document
