// An editing session of 1,000 steps on a 20-page document, with undo and
// redo among them: the time per step and the peak memory of the process
// (the history keeps every step, its pages and objects taken out, and the
// texts before and after). Target: peak memory at most 100 MB.
//
//   bench_undo_session CORPUS_FILE WORK_FOLDER
//
// Blank pages are inserted until the document has 20. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/window/BenchWindow.h"
#include "document/DocumentController.h"
#include "shell/window/EditHistory.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ObjectClipboard.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/TextFormatting.h"
#include "document/EditSteps.h"
#include "views/TextBlockView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr int kPages = 20;
constexpr int kSteps = 1000;
constexpr double kTargetMb = 100.0;

QTextStream out(stdout);

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    QTextStream(stderr) << "usage: bench_undo_session FILE WORK_FOLDER" << Qt::endl;
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString work = QString::fromLocal8Bit(argv[2]);
  window::MainWindow w(benchwindow::workIn(work));
  w.show();
  QCoreApplication::processEvents();
  if (!benchwindow::openIn(w, source)) {
    QTextStream(stderr) << "cannot open " << source << Qt::endl;
    return 1;
  }
  window::PageCommands& pages = w.pages();
  window::ObjectEditing& objects = w.objects();
  window::EditHistory& history = w.history();
  document::DocumentController& controller = w.controller();
  while (controller.pageList().count() < kPages) pages.insertPage();
  const double openedMb = peakMegabytes();

  // The steps, in turn, on the page of the moment; each kind is handed the
  // number of its own turn.
  const auto block = [&]() -> views::TextBlockView* {
    views::PageObjectView* view = objects.currentView();
    return view ? view->asTextBlock() : nullptr;
  };
  const std::vector<std::pair<const char*, std::function<void(int)>>> kinds = {
      {"add text", [&](int) { objects.addText(); }},
      {"move", [&](int i) { objects.moveCurrentBy(1 + i % 3, 1); }},
      {"type", [&](int i) {
         if (views::TextBlockView* b = block())
           history.recordTextChange(*b, QStringLiteral("Typing"),
                                    [&] { b->edit->setText(QStringLiteral("Words of step %1").arg(i)); });
       }},
      {"bold", [&](int) {
         if (views::TextBlockView* b = block()) {
           b->edit->selectRange(0, 5);
           w.formatting().toggleStyle(window::TextFormatting::Bold);
         }
       }},
      {"rotate", [&](int) { objects.rotate(); }},
      {"copy and paste", [&](int) {
         w.clipboard().copy();
         w.clipboard().paste();
       }},
      {"undo", [&](int) { history.undo(); }},
      {"redo", [&](int) { history.redo(); }},
      {"next page", [&](int i) { pages.selectPage((i * 7) % controller.pageList().count()); }},
      {"move page", [&](int i) {
         if (i % 2) pages.movePageDown();
         else pages.movePageUp();
       }},
      {"remove", [&](int) { objects.remove(); }},
      {"insert or delete page", [&](int i) {
         if (controller.pageList().count() <= kPages) {
           pages.insertPage();
           return;
         }
         // The step Delete records once its prompt is answered.
         history.prepare();
         history.record(new document::PageStep(history.controller(), document::PageStep::Change::Delete,
                                                   controller.pageList().currentPage()));
       }},
  };
  std::vector<double> ms;
  QWidget* area = w.pageView()->viewport();
  for (int i = 0; i < kSteps; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Each kind gets its own count: the kinds that alternate do so.
    kinds[static_cast<size_t>(i) % kinds.size()].second(i / static_cast<int>(kinds.size()));
    area->repaint();
    QCoreApplication::processEvents();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
  const double worst = *std::max_element(ms.begin(), ms.end());
  const double peak = peakMegabytes();
  out << QStringLiteral("%1 steps on %2 pages: %3 in the history, mean %4 ms, worst %5 ms")
             .arg(kSteps)
             .arg(controller.pageList().count())
             .arg(controller.history().count())
             .arg(mean, 0, 'f', 2)
             .arg(worst, 0, 'f', 2)
      << Qt::endl;
  out << QStringLiteral("peak memory %1 MB (%2 MB once opened), target at most %3 MB: %4")
             .arg(peak, 0, 'f', 1)
             .arg(openedMb, 0, 'f', 1)
             .arg(kTargetMb, 0, 'f', 0)
             .arg(peak <= kTargetMb ? QStringLiteral("ok") : QStringLiteral("OVER"))
      << Qt::endl;
  return peak <= kTargetMb ? 0 : 1;
}
