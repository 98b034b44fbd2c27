// The file work of the FOLX package (.folx): unpacking a package into the
// document's work folder and checking that it is complete, staging a save
// folder by folder, writing and reading each page's "objects.dat", and
// packing the staged folders into the .folx file.
//
// The archive holds one top folder named after the document (the file name
// less its last five characters) with a folder "Page <n>" per page (n from
// 1, no leading zeros) of "thumbnail.png", "background.pdf",
// "background.jpg" and "objects.dat", in that order, entry names separated
// by backslashes. Page indexes given here count from 0.
//
// Work-folder layout: workFolder + "folx/" is the unpack and staging root;
// packageFolder (no trailing separator) is the unpacked or staged package.
// One instance per document controller; used by one thread at a time (the
// open worker, or the main thread for loadPageObjects and the save).
#pragma once

#include "package/ObjectsFile.h"
#include "pagemodel/PageObject.h"
#include "platform/Rect.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace package {

// What a save stores of one page object.
struct SavedObject {
  enum class Kind { TextBlock, Picture };
  Kind kind = Kind::TextBlock;
  platform::Rect rect;  // page pixels, unturned
  int rotation = 0;
  QByteArray rtf;       // a text block's text; empty when it has none
  QString picturePath;  // a picture's file
  int32_t storyId = 0;  // a text block's connected story, 0 for none
  std::optional<CellNote> cell;  // the table cell a text block is
};

// Empties a folder by deleting it and creating it again, each with at most
// 11 attempts 100 ms apart. True when the folder exists, empty, afterwards.
bool resetFolder(const QString& path);

class FolxPackage {
 public:
  // `workFolder` ends with a separator.
  explicit FolxPackage(const QString& workFolder);

  // Worker thread. Unpacks `path` within the package bounds (records.h) and
  // answers its page count: the pages "Page 1", "Page 2", ... that exist in
  // a row in the archive's one top folder, whatever the file is called now.
  // 0, with the reason in `why`, when the package is over a bound (nothing
  // of it is left then), cannot be unpacked, has no top folder or several,
  // has no page, a page lacks "thumbnail.png", "background.pdf" or
  // "background.jpg", or a page's objects ask for more than a page may hold.
  // Sets `madeOnWindows` (left as the caller set it otherwise) when page
  // 1's objects.dat header text contains "Win".
  int openPackage(const QString& path, bool& madeOnWindows, QString* why = nullptr);

  // Main thread. Appends the objects of page `pageIndex`'s objects.dat to
  // `objects`, hidden, rectangles in page pixels at the screen resolution,
  // rotation only as a number, page number and object index set, a text
  // block's story as its text id and its table cell noted on its text
  // (QM_TABLE_CELL_PROPERTY). An empty text block is left out unless
  // another frame of its story is on the page. A page
  // without the file gets none; a damaged file gives the objects of the
  // records before the damage. Pictures go to the work folder, one file per
  // object; a picture that Qt cannot show is left out.
  void loadPageObjects(int pageIndex, pagemodel::PageObjects& objects) const;

  void clearPackageFolder();   // the unpacked files have been taken over
  void removePackageFolder();  // non-recursive: only an empty folder goes

  // Main thread, the save. preparePackage empties any earlier staging and
  // makes the page folders of `pageCount` pages for the file `path`.
  bool preparePackage(const QString& path, int pageCount);
  bool saveThumbnail(int pageIndex, const QImage& thumbnail);
  bool copyBackgroundPdf(int pageIndex, const QString& source);
  bool copyBackgroundJpeg(int pageIndex, const QString& source);
  // Writes the page's objects.dat from `objects`, with each rectangle both in
  // points and exactly in pixels. An empty text block is stored empty; a
  // picture keeps its own pixels: a PNG, JPEG or GIF file as it is, any other
  // picture as a PNG of its own size; a picture that cannot be converted is
  // stored as its file, and left out when that cannot be read. False when
  // the file could not be written.
  bool writePageObjects(int pageIndex, const std::vector<SavedObject>& objects);
  // Packs the staged pages into documentPath. The archive is made in the
  // staging folder, then written beside the destination under a temporary
  // name and renamed over it, so a failure leaves any older file as it was.
  // The staging folder is emptied in any case. False when any page lacks a
  // file or the archive cannot be written; `why` (may be null) then says
  // why, with the system's reason when the destination could not be
  // written ("Permission denied", "No space left on device").
  bool packPackage(QString* why = nullptr);

  QString pageFolder(int pageIndex) const;
  QString thumbnailPath(int pageIndex) const;
  QString backgroundPdfPath(int pageIndex) const;
  QString backgroundJpegPath(int pageIndex) const;
  QString objectsPath(int pageIndex) const;

  QString workFolder() const { return workFolder_; }
  QString packageFolder() const { return packageFolder_; }
  int pageCount() const { return pageCount_; }

  // The document name of a .folx path: its file name less the last five
  // characters. Empty when that leaves no usable folder name.
  static QString documentName(const QString& path);

 private:
  QString documentPath_;
  QString workFolder_;
  QString packageFolder_;
  int32_t pageCount_ = 0;
};

}  // namespace package
