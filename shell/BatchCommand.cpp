/*
 * Converts many documents in parallel by running this same program as worker processes. runBatch
 * checks the format and the folder, then Batch starts the workers and writes each one a job at a
 * time as a line of JSON. In the child, runBatchWorker converts the document and answers with a
 * marked result line, upon which Batch reports it and hands out the next job. A worker that dies
 * or hangs is replaced while documents remain. Batch does its work in callbacks of one event loop,
 * so its counters and worker list need no locks.
 */
#include "shell/BatchCommand.h"

#include "shell/ConvertCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace shell {
namespace {

// Marks a worker's result line among whatever else it prints (its errors
// come through the same pipe, in order, just before).
constexpr char kResultMarker[] = "\x1equillmark-batch-result ";

// A document that keeps its worker this long is taken for a hang.
constexpr int kDocumentTimeLimitSeconds = 600;

// Compact JSON escapes line breaks inside strings, so the newline added here is the only one and
// ends the job for the worker's readLine.
QByteArray jobLine(const QString& file, const QString& output, const BatchRequest& request) {
  const QJsonObject job{{QStringLiteral("file"), file},
                        {QStringLiteral("output"), output},
                        {QStringLiteral("first"), request.firstPage},
                        {QStringLiteral("last"), request.lastPage}};
  return QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n';
}

// One child process and the document it holds. A null `process` marks a worker that has ended; the
// object itself stays in the list.
struct Worker {
  std::unique_ptr<QProcess> process;
  int job = -1;              // the document it converts, or -1
  QStringList messages;      // what it printed for that document
  QByteArray pending;        // the start of a line not yet complete
  QElapsedTimer started;     // since the document was handed over
  QString stopReason;        // why the batch stopped it
};

// Good for a single run, as the counters and the place in the hand-out order are not reset. The
// request is held by reference and must outlive the batch.
class Batch {
 public:
  explicit Batch(const BatchRequest& request)
      : request_(request),
        outputs_(batchOutputPaths(request.files, request.folder, request.format)),
        order_(batchHandOutOrder(request.files)) {}

  int run() {
    timer_.start();
    int jobs = request_.jobs > 0 ? request_.jobs : std::max(1, QThread::idealThreadCount());
    // No more workers than documents: three files on eight threads start three.
    jobs = std::min<int>(jobs, int(request_.files.size()));
    for (int i = 0; i < jobs; ++i) startWorker();

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] { stopHungWorkers(); });
    watch.start(1000);
    // Quitting a loop that is not running yet has no effect, so it is entered only while some
    // worker is still there to end it.
    if (!allEnded()) loop_.exec();

    // Whatever was not reported as converted counts as failed, whether its worker reported an
    // error, crashed or could not start.
    const int failed = int(request_.files.size()) - converted_;
    err_ << "quillmark: "
         << QCoreApplication::translate("BatchCommand", "%1 of %2 documents converted to %3")
                .arg(converted_)
                .arg(request_.files.size())
                .arg(QDir::toNativeSeparators(request_.folder));
    if (failed > 0) err_ << QCoreApplication::translate("BatchCommand", " (%1 failed)").arg(failed);
    err_ << QCoreApplication::translate("BatchCommand", " in %1 s")
                .arg(QString::number(double(timer_.elapsed()) / 1000.0, 'f', 1))
         << Qt::endl;
    return failed == 0 ? 0 : 1;
  }

 private:
  void startWorker() {
    if (next_ >= request_.files.size()) return;
    workers_.push_back(std::make_unique<Worker>());
    Worker* worker = workers_.back().get();
    worker->process = std::make_unique<QProcess>();
    QProcess* process = worker->process.get();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The signals are connected before start() so that nothing the process reports is missed.
    QObject::connect(process, &QProcess::readyReadStandardOutput, [this, worker] { readFrom(*worker); });
    QObject::connect(process, &QProcess::finished, [this, worker](int code, QProcess::ExitStatus status) {
      workerEnded(*worker, code, status);
    });
    QObject::connect(process, &QProcess::errorOccurred, [this, worker](QProcess::ProcessError error) {
      // Qt sends no finished signal for a process that failed to start. Other errors are left out
      // here, because a crash is followed by finished and would be handled twice.
      if (error == QProcess::FailedToStart) workerEnded(*worker, -1, QProcess::CrashExit);
    });
    process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--batch-worker")});
    handOut(*worker);
  }

  void handOut(Worker& worker) {
    if (next_ >= request_.files.size()) {
      // Without a job, the coming exit is taken as a normal end and not as a failed document.
      worker.job = -1;
      worker.process->closeWriteChannel();  // the worker ends when its input does
      return;
    }
    worker.job = order_[size_t(next_++)];
    // Messages and clock belong to one document, so both start anew with it.
    worker.messages.clear();
    worker.started.start();
    worker.process->write(jobLine(QFileInfo(request_.files[worker.job]).absoluteFilePath(),
                                  outputs_[worker.job], request_));
  }

  void readFrom(Worker& worker) {
    // A read may stop in the middle of a line; the rest waits in `pending` for the next one.
    worker.pending += worker.process->readAllStandardOutput();
    qsizetype end;
    while ((end = worker.pending.indexOf('\n')) >= 0) {
      const QByteArray line = worker.pending.left(end);
      worker.pending.remove(0, end + 1);
      const qsizetype marker = line.indexOf(kResultMarker);
      if (marker < 0) {
        if (!line.trimmed().isEmpty()) worker.messages << QString::fromLocal8Bit(line.trimmed());
        continue;
      }
      // Output that did not end in a newline shares the line with the marker, so the text ahead of
      // it is kept as a message.
      if (marker > 0) worker.messages << QString::fromLocal8Bit(line.left(marker).trimmed());
      // sizeof counts the terminating zero of the marker, hence the 1 taken off.
      const QJsonObject result =
          QJsonDocument::fromJson(line.mid(marker + qsizetype(sizeof(kResultMarker)) - 1)).object();
      if (worker.job < 0) continue;
      // A result that cannot be parsed reads as status 1, a failure. This has to come before
      // handOut, which clears the messages and changes the job.
      finish(worker.job, result.value(QStringLiteral("status")).toInt(1) == 0, worker.messages);
      handOut(worker);
    }
  }

  void workerEnded(Worker& worker, int code, QProcess::ExitStatus status) {
    // The process is released at the end of this method, so a second call for the same worker does
    // nothing.
    if (!worker.process) return;
    readFrom(worker);  // a result may still wait in the pipe
    if (worker.job >= 0) {
      QStringList reasons = worker.messages;
      // Asked first because a worker killed for taking too long also looks like a crash.
      if (!worker.stopReason.isEmpty())
        reasons << worker.stopReason;
      else if (worker.process->error() == QProcess::FailedToStart)
        reasons << QCoreApplication::translate("BatchCommand", "the converter could not be started: %1")
                       .arg(worker.process->errorString());
      else if (status == QProcess::CrashExit)
        reasons << QCoreApplication::translate("BatchCommand", "the converter stopped unexpectedly");
      else
        reasons << QCoreApplication::translate("BatchCommand", "the converter ended with status %1 before it was done")
                       .arg(code);
      // If one worker cannot start, a new one is not tried: the remaining documents are reported
      // as failed at once with the same reason.
      const bool couldStart = worker.process->error() != QProcess::FailedToStart;
      finish(worker.job, false, reasons);
      worker.job = -1;
      // The rest goes to a new worker, unless workers cannot start at all.
      if (couldStart)
        startWorker();
      else
        while (next_ < request_.files.size()) finish(order_[size_t(next_++)], false, {reasons.last()});
    }
    // This runs inside a signal of the process, so it must not be deleted before control is back
    // in the event loop. The check for the end comes after startWorker, or the loop could quit
    // with documents left.
    worker.process.release()->deleteLater();
    if (allEnded()) loop_.quit();
  }

  // Kills the worker but reports nothing itself; the finished signal leads to workerEnded, which
  // adds the stop reason and starts a replacement if needed. The limit of 600 seconds is 600000 ms
  // on the clock.
  void stopHungWorkers() {
    for (const auto& worker : workers_) {
      if (!worker->process || worker->job < 0 || worker->started.elapsed() < kDocumentTimeLimitSeconds * 1000)
        continue;
      worker->stopReason = QCoreApplication::translate("BatchCommand", "converting it took longer than %1 minutes")
                               .arg(kDocumentTimeLimitSeconds / 60);
      worker->process->kill();
    }
  }

  // Called once for a document, in order of completion, so [3/10] means the third one done and not
  // the third in the list. Messages are shown only for failures.
  void finish(int job, bool ok, const QStringList& messages) {
    ++done_;
    if (ok) ++converted_;
    err_ << "quillmark: ";
    if (ok)
      err_ << QCoreApplication::translate("BatchCommand", "[%1/%2] %3 -> %4")
                  .arg(done_)
                  .arg(request_.files.size())
                  .arg(request_.files[job], outputs_[job])
           << Qt::endl;
    else
      err_ << QCoreApplication::translate("BatchCommand", "[%1/%2] %3: failed: %4")
                  .arg(done_)
                  .arg(request_.files.size())
                  .arg(request_.files[job], messages.isEmpty()
                                                ? QCoreApplication::translate("BatchCommand", "no reason was given")
                                                : messages.join(QStringLiteral("; ")))
           << Qt::endl;
  }

  bool allEnded() const {
    for (const auto& worker : workers_)
      if (worker->process) return false;
    return true;
  }

  const BatchRequest& request_;
  const QStringList outputs_;
  const std::vector<int> order_;  // job numbers in the order they are handed out
  // Held by pointer because the signal handlers keep the address of their worker, which must not
  // move when a replacement is added.
  std::vector<std::unique_ptr<Worker>> workers_;
  qsizetype next_ = 0;            // the next place in order_
  int done_ = 0;
  int converted_ = 0;
  QEventLoop loop_;
  QElapsedTimer timer_;
  QTextStream err_{stderr};
};

}  // namespace

// The result runs parallel to `files`. Names are compared without case, since some file systems
// treat them as the same: a/Report.doc and b/report.doc become "Report" and "report (2)". They are
// checked against each other, not against files already in the folder.
QStringList batchOutputPaths(const QStringList& files, const QString& folder, const QString& format) {
  QStringList outputs;
  QSet<QString> taken;
  const QString base = QDir(folder).absolutePath() + QLatin1Char('/');
  for (const QString& file : files) {
    const QString name = QFileInfo(file).completeBaseName();
    QString unique = name;
    for (int n = 2; taken.contains(unique.toCaseFolded()); ++n) unique = QStringLiteral("%1 (%2)").arg(name).arg(n);
    taken.insert(unique.toCaseFolded());
    outputs << base + unique + QLatin1Char('.') + format;
  }
  return outputs;
}

// Largest first, so that a long conversion does not start last and keep one worker busy while the
// others have run out. Sizes 10, 500, 10 give the order 1, 0, 2; equal sizes keep their listed
// order, and a missing file counts as 0.
std::vector<int> batchHandOutOrder(const QStringList& files) {
  std::vector<qint64> sizes;
  sizes.reserve(size_t(files.size()));
  for (const QString& file : files) sizes.push_back(QFileInfo(file).size());
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
  return order;
}

int runBatch(const BatchRequest& request) {
  QTextStream err(stderr);
  // Checked before a worker starts, so a format that cannot be written gives one message and not
  // one for each document.
  if (!convertTargetFor(QStringLiteral("x.") + request.format)) {
    err << "quillmark: "
        << QCoreApplication::translate("BatchCommand",
                                       "cannot write .%1 files: this build does not write files of that kind.")
               .arg(request.format)
        << Qt::endl;
    return 2;
  }
  if (!QDir().mkpath(request.folder)) {
    err << "quillmark: "
        << QCoreApplication::translate("BatchCommand", "cannot make the folder %1.").arg(request.folder) << Qt::endl;
    return 1;
  }
  if (request.files.isEmpty()) return 0;
  return Batch(request).run();
}

// Answers each line it reads with exactly one result line, since the batch hands out the next job
// only on a result.
int runBatchWorker() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return 1;
  while (true) {
    const QByteArray line = input.readLine();
    if (line.isEmpty()) break;  // the batch closed our input: all handed out
    const QJsonObject job = QJsonDocument::fromJson(line).object();
    ConvertRequest request;
    request.file = job.value(QStringLiteral("file")).toString();
    request.output = job.value(QStringLiteral("output")).toString();
    request.firstPage = job.value(QStringLiteral("first")).toInt(1);
    request.lastPage = job.value(QStringLiteral("last")).toInt(0);
    // A line without a usable file name still gets a status, or the batch would wait until the
    // time limit.
    const int status = request.file.isEmpty() ? 2 : runConvert(request, false);
    const QByteArray result =
        kResultMarker + QJsonDocument(QJsonObject{{QStringLiteral("status"), status}}).toJson(QJsonDocument::Compact);
    // Both streams share one pipe in the batch, so the error text must leave first to be counted
    // with this document.
    std::fflush(stderr);
    std::fprintf(stdout, "%s\n", result.constData());
    // Output to a pipe is buffered; without the flush the worker would wait for its next job while
    // the batch waits for this result.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace shell
