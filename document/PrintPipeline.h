// Printing and the export to picture files: a run walks a range of pages
// and composes each one (its background with its pictures and text drawn
// over it) into a picture file; when printing, the document controller then
// sends those files to the printer.
//
#pragma once

#include "document/PageRecord.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <vector>

class QPrinter;

namespace document {

class PageList;

enum class PageImageMode { Print, Images };

// "Print.png" in `workFolder`: the output of a print.
QString printOutputPath(const QString& workFolder);
// The file page `pageNumber` (from 1) is printed from: "Print.png" when the
// range holds one page, else "Print_<pageNumber>.png".
QString printPageFile(const QString& workFolder, int pageCount, int pageNumber);
// The file page `pageNumber` of a run of `total` pages is written to:
// `output` itself for one page, else its folder + base name + "_<pageNumber>"
// + its extension.
QString pageImageFile(const QString& output, int total, int pageNumber);

// Composes `page` into `file`: its page image (white for a blank page), then
// its items in stacking order, pictures and (with `withText`) text at their
// page positions, laid out as the window lays them out. PNG or, by
// extension, JPEG, GIF, TIFF or BMP. `workFolder` takes the temporary
// picture files. False when nothing was written.
bool composePage(const PageRecord& page, const QString& file, const QString& workFolder, bool withText = true);

// Prints pages first..end-1 (page indexes of `pages`) in page order, each on
// a printer page of its own: its print file (background and pictures,
// composed without text) scaled from screen pixels to the printer and
// centred, made smaller with its aspect kept where it would not fit; then
// the page's text blocks over it as text (vectors where the printer takes
// them), laid out as the window lays them out. The files are deleted. The
// job is landscape when the first page is wider than high. Returns the
// number of pages printed; no job is begun without a file to print.
int printPages(QPrinter& printer, const PageList& pages, int first, int end);

// Printing and the picture export, one page at a time on the main thread
// (pages are composed from their items): each page is a turn of the event
// loop of its own, so the window stays responsive and its progress shows.
class PageImageRun : public QObject {
  Q_OBJECT
 public:
  struct Job {
    QString output;       // the output path (Print.png in the work folder when printing)
    QString workFolder;   // takes the temporary picture files
    PageImageMode mode = PageImageMode::Images;
    int first = 0;        // page index
    std::vector<const PageRecord*> pages;  // the page list's records, first..first+count-1
  };

  explicit PageImageRun(QObject* parent = nullptr);

  // Starts a run and returns at once; false while one runs.
  bool start(Job job);
  // Ends a run at once, without its finished().
  void stop();
  bool running() const { return running_; }
  // The last file written by the last run (empty when none).
  QString lastFileWritten() const { return lastWritten_; }
  // How many of the last run's pages left a file.
  int filesWritten() const { return written_; }

  // The pause after started() and before finished() that lets the window's
  // progress dialog show; a headless run has none to wait for.
  void setSettleTime(std::chrono::milliseconds pause) { settle_ = pause; }

 signals:
  void started(bool printing);
  void progress(int done, int total);
  // Pages first..end-1 have been composed (their files are in place).
  void finished(int first, int end);

 private:
  void next();

  Job job_;
  QTimer turn_;
  bool running_ = false;
  size_t done_ = 0;
  QString last_;
  QString lastWritten_;
  int written_ = 0;
  std::chrono::milliseconds settle_{200};
};

}  // namespace document
