// quillmark --convert FILE... --to DIR/ --format EXT [-j N]: many documents,
// each to DIR/<name>.<EXT>.
//
// The documents are spread over N worker processes (this program started
// with --batch-worker), each converting one document after another as the
// batch hands them out. A document that crashes or hangs its worker costs
// only that document: the batch reports it and starts a new worker for the
// rest. Progress (document i of n and its outcome) and a summary go to
// standard error; the status is 0 only when every document was written.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

struct BatchRequest {
  QStringList files;
  QString folder;     // where the outputs go; made when missing
  QString format;     // an extension --convert writes: pdf, png, folx...
  int jobs = 0;       // worker processes; 0: one per core
  int firstPage = 1;  // as --pages, for every document
  int lastPage = 0;
};

// The output path of each of `files` in `folder`: <name>.<format>, where
// <name> is the file name without its extension; a name an earlier file
// already took (letter case aside) becomes "<name> (2)", "<name> (3)"...
QStringList batchOutputPaths(const QStringList& files, const QString& folder, const QString& format);

// The order in which the batch hands the documents out: the largest file
// first, so that a long document does not start last and keep one worker
// busy alone at the end. Files of one size keep their order; a file that
// cannot be read counts as empty.
std::vector<int> batchHandOutOrder(const QStringList& files);

// The whole batch; returns the exit status.
int runBatch(const BatchRequest& request);

// The worker side: reads one job a line from standard input until it
// closes, converts it and answers with a result line on standard output.
int runBatchWorker();

}  // namespace shell
