// Printing and the export to picture files: a worker walks a range of pages
// and has the main thread compose each one (its background with its
// pictures and text drawn over it) into a picture file; when printing, the
// main window then sends those files to the printer.
//
// The worker reports through WM_EXPORT_STATUS, sent and waited for:
// EX_BEGIN, then per page EX_COMPOSE_PAGE (lParam: the PageRecord*) and
// EX_PROGRESS ((done << 16) | total), then EX_END ((first << 16) | end when
// printing, else 0).
#pragma once

#include "document/PageRecord.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class QPrinter;

namespace platform {
class MessagePort;
}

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
// its views in stacking order, pictures and (with `withText`) text at their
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

// The page-image worker: one run per export.
class PageImageWorker {
 public:
  struct Job {
    QString output;       // the output path (Print.png in the work folder when printing)
    PageImageMode mode = PageImageMode::Images;
    int first = 0;        // page index
    int count = 0;
    std::vector<PageRecord*> pages;  // the page list's records, first..first+count-1
  };

  // `outputName` is where each page's file name is put before EX_COMPOSE_PAGE
  // (the page list's current output file); read by the main thread only while
  // the worker waits.
  PageImageWorker(platform::MessagePort& mainWindow, QString& outputName);
  ~PageImageWorker();  // waits for a run
  PageImageWorker(const PageImageWorker&) = delete;
  PageImageWorker& operator=(const PageImageWorker&) = delete;

  // Main thread: starts a run and returns at once; false while one runs.
  bool start(Job job);
  // Main thread: handles the messages of a run until it has ended.
  void wait();
  bool running() const { return running_.load(); }
  // The last file written by the last run (empty when none).
  QString lastFileWritten() const { return lastWritten_; }
  // How many of the last run's pages left a file.
  int filesWritten() const { return written_; }

  // Shows the written file in the file manager after a picture export; off
  // for headless runs.
  void setRevealResult(bool on) { reveal_ = on; }
  // The pause after EX_BEGIN and before EX_END that lets the window's
  // progress dialog show; a headless run has none to wait for.
  void setSettleTime(std::chrono::milliseconds pause) { settle_ = pause; }

 private:
  void run(const Job& job);

  platform::MessagePort& mainWindow_;
  QString& outputName_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  QString lastWritten_;
  int written_ = 0;
  bool reveal_ = false;
  std::chrono::milliseconds settle_{200};
};

}  // namespace document
