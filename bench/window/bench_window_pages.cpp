// Time per step of the window's page work, as the hand drives it: switching
// pages in a 5-page document and in a 100-page package (pages inserted into
// it, saved and opened again), and dragging a text block across a page with
// mouse moves routed through the window, resizing it by a handle and
// opening its context menu. Each step includes the paint of
// the page area. Target: every step under 16 ms, one frame.
//
//   bench_window_pages CORPUS_FILE_WITH_5_PAGES WORK_FOLDER
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/window/BenchWindow.h"
#include "document/DocumentController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/ContextMenus.h"
#include "shell/window/PageSelection.h"
#include "views/PictureControl.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QEventLoop>
#include <QTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr double kTargetMs = 16.0;

QTextStream out(stdout);

// Runs `step(i)` for i in 0..count-1, each followed by the page area's
// paint; prints the mean and the worst time. True when all were in time.
bool timeSteps(const char* what, int count, QWidget* area, const std::function<void(int)>& step) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    QElapsedTimer timer;
    timer.start();
    step(i);
    area->repaint();
    QCoreApplication::processEvents();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
  const double worst = *std::max_element(ms.begin(), ms.end());
  const bool ok = worst < kTargetMs;
  out << QStringLiteral("%1  steps %2  mean %3 ms  worst %4 ms  %5")
             .arg(QLatin1String(what), -34)
             .arg(count, 4)
             .arg(mean, 7, 'f', 2)
             .arg(worst, 7, 'f', 2)
             .arg(ok ? QStringLiteral("ok") : QStringLiteral("OVER 16 ms"))
      << Qt::endl;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    QTextStream(stderr) << "usage: bench_window_pages FILE_WITH_5_PAGES WORK_FOLDER" << Qt::endl;
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString work = QString::fromLocal8Bit(argv[2]);
  window::MainWindow w(benchwindow::workIn(work));
  w.show();
  QCoreApplication::processEvents();
  QWidget* area = w.pageView()->viewport();
  window::PageCommands& pages = w.pages();
  bool ok = true;

  if (!benchwindow::openIn(w, source)) {
    QTextStream(stderr) << "cannot open " << source << Qt::endl;
    return 1;
  }
  const int small = w.controller().pageList().count();
  ok &= timeSteps(qPrintable(QStringLiteral("page switch, %1 pages").arg(small)), small * 4, area,
                  [&](int i) { pages.selectPage(i % small); });

  // A 100-page package: blank pages inserted, saved, opened again.
  while (w.controller().pageList().count() < 100) pages.insertPage();
  const QString package = work + QStringLiteral("/hundred.folx");
  if (!w.controller().saveDocument(package).ok() || !benchwindow::openIn(w, package)) {
    QTextStream(stderr) << "cannot save and reopen " << package << Qt::endl;
    return 1;
  }
  const int large = w.controller().pageList().count();
  ok &= timeSteps(qPrintable(QStringLiteral("page switch, %1 pages").arg(large)), large, area,
                  [&](int i) { pages.selectPage((i * 37) % large); });

  // A drag across the page: press on a new block, 10-pixel moves, release.
  pages.selectPage(0);
  w.objects().addText();
  views::PageObjectView* block = w.objects().currentView();
  if (!block) return 1;
  w.objects().clearSelection();
  const views::Rect f = block->frame();
  const QPoint grab(f.left + 20, f.top + 20);
  const auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    const QPointF local = w.pageView()->mapFromScene(QPointF(p) + QPointF(0.5, 0.5));
    QMouseEvent event(type, local, area->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  };
  mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
  constexpr int kMoves = 30;  // 300 pixels: the pointer stays on the page
  ok &= timeSteps("drag a text block, one move", kMoves, area,
                  [&](int i) { mouse(QEvent::MouseMove, grab + QPoint(10 * (i + 1), 0), Qt::LeftButton); });
  mouse(QEvent::MouseButtonRelease, grab + QPoint(10 * kMoves, 0), Qt::NoButton);
  const int moved = block->frame().left - f.left;
  out << "the block moved " << moved << " pixels (" << 10 * kMoves << " asked)" << Qt::endl;
  ok &= moved == 10 * kMoves;

  // A resize by the selection frame's bottom-right handle, 4 pixels a step.
  w.objects().makeCurrent(block);
  views::SelectionFrame& frame = w.selection().frame();
  const views::Rect before = block->frame();
  ok &= timeSteps("resize by a handle, one step", kMoves, area,
                  [&](int) { frame.resizeByHandle(block, frame.handles[7], 4, 4); });
  out << "the block grew " << block->frame().width() - before.width() << " pixels wide" << Qt::endl;

  // The object menu: a right click on the block opens it, Escape closes it.
  const views::Rect now = block->frame();
  const QPoint inside = w.pageView()->mapFromScene(QPointF(now.left + 10.5, now.top + 10.5));
  ok &= timeSteps("context menu on an object", 20, area, [&](int) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, area->mapToGlobal(inside));
    QApplication::sendEvent(area, &event);
    if (QMenu* menu = w.contextMenus().shownMenu()) menu->close();
  });
  return ok ? 0 : 1;
}
