// Moving between pages and rearranging them: the thumbnail list, the status
// bar's navigation row and page number field, and the PAGE tab's Insert,
// Delete, Down and Up. Selecting a thumbnail shows its page (picture, then
// objects) centred in the page area; the page number field shows the page
// shown however it was reached, within 1..the page count, and the count
// label follows the pages. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsView;
class QListView;
class QWidget;

namespace document {
class DocumentController;
}

namespace views {
class PageViews;
}

namespace window {

class EditHistory;
class PagePicture;
class Ribbon;
class StatusNavigation;
class WindowPrompts;

class PageCommands : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    document::DocumentController& controller;
    views::PageViews& shown;  // the views of the page shown
    Ribbon& ribbon;
    StatusNavigation& navigation;
    QListView& thumbnails;
    QGraphicsView& pageView;
    PagePicture& picture;
    WindowPrompts& prompts;
    QWidget& window;  // parent of the delete-page prompt
    EditHistory& history;
  };
  PageCommands(const Parts& parts, QObject* parent);

  // Selects thumbnail `index` (nothing when out of range), which shows it.
  void selectPage(int index);
  // The page the thumbnail list has selected (-1: none).
  int selectedPage() const;

  // The navigation row.
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  // Enter in the page number field: its number selects that page when the
  // document has it; any other entry is refused visibly and the field shows
  // the page shown again.
  void pageNumberEntered();

  // The PAGE tab; each is a step of the edit history. The last page of a
  // document is never deleted.
  void insertPage();
  void deletePage();  // after the delete-page prompt
  void movePageDown();
  void movePageUp();

  // After the pages changed: page `index` selected and shown, the page
  // buttons as the pages now are.
  void showChangedPages(int index);
  // Runs `change` with the thumbnail list's own reports of it ignored: the
  // change selects the page to show itself.
  void changeQuietly(const std::function<void()>& change);

  // The page panel centred in the page area (nothing without a selected
  // page). Also after the page area or the page's scale changed.
  void centrePage();
  // What a resize of the window redoes: scroll positions to their minimum,
  // the page centred.
  void pageAreaResized();

 signals:
  // Page `index` is now shown with its objects.
  void pageShown(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the filter watches, kept so that it never asks the window's parts,
  // which go first when the window closes.
  QPointer<QWidget> pageField_;
  QPointer<QWidget> thumbnailViewport_;
  // The thumbnail list reports that `index` became selected.
  void thumbnailSelected(int index);
  void movePage(bool down);

  Parts parts_;
  // Commands select thumbnails themselves: the list's own report of the same
  // change is not acted on twice.
  bool selecting_ = false;
};

}  // namespace window
