/*
 * Converts a list of PDFs to Word or PowerPoint documents, one after the other, and reports each
 * stage. A source passes through opening, reading all its pages, writing to a working file in the
 * temporary folder and moving that file to its target. An empty path from convert() means failure
 * at any of these stages, and run() then goes on with the next source. Completed is sent last, as
 * ExportThread lets the next export start from that report on.
 */
#include "libraries/heron/OfficeExport.h"

#include "libraries/heron/DocxWriter.h"
#include "libraries/heron/PdfContent.h"
#include "libraries/heron/PptxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace heron {

namespace {

QString extensionOf(OfficeKind kind) {
  return kind == OfficeKind::Word ? QStringLiteral("docx") : QStringLiteral("pptx");
}

// A new file in `folder` for the document being written, made with the
// usual permissions (a temporary file's owner-only ones would stay with the
// document); its path, or empty when none can be made.
QString newWorkingFile(const QString& folder, const QString& baseName, const QString& extension) {
  // NewOnly makes open() fail on an existing file, so another document is never overwritten. A
  // clash leads to a new random number; any other failure ends the search at once. The file is
  // left behind empty, for the writer to fill.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.%3")
            .arg(baseName, QString::number(QRandomGenerator::global()->generate(), 16), extension));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
    if (!QFileInfo::exists(path)) return {};  // not a clash of names
  }
  return {};
}

}  // namespace

QString OfficeExport::targetPath(const SourceJob& source) {
  // Only the last suffix is replaced: "a.b.pdf" becomes "a.b.docx".
  return QDir(source.outputFolder)
      .filePath(QFileInfo(source.sourcePdf).completeBaseName() + QLatin1Char('.') +
                extensionOf(source.kind));
}

std::vector<QString> OfficeExport::run(const ExportJob& job, const Reporter& report) {
  report({engines::OfficeReport::Started});
  std::vector<QString> produced;
  for (const SourceJob& source : job.sources) {
    QString path;
    try {
      path = convert(source, job.tempFolder, report);
    } catch (...) {
      path.clear();  // this source produced nothing; the others still run
    }
    // A failed source sends no Produced report and is missing from the returned list.
    if (path.isEmpty()) continue;
    produced.push_back(path);
    report({engines::OfficeReport::Produced, 0, 0, produced.back()});
  }
  report({engines::OfficeReport::Completed});
  return produced;
}

QString OfficeExport::convert(const SourceJob& source, const QString& tempFolder,
                              const Reporter& report) {
  if (source.sourcePdf.isEmpty() || source.outputFolder.isEmpty() || tempFolder.isEmpty())
    return {};
  const std::unique_ptr<PdfContent> pdf = PdfContent::open(source.sourcePdf);
  if (!pdf) return {};
  report({engines::OfficeReport::SourceRead});

  const int count = pdf->pageCount();
  if (count <= 0) return {};
  std::vector<PageContent> pages;
  pages.reserve(size_t(count));
  // All pages are read before any folder or file is made, so one unreadable page fails the source
  // and leaves nothing behind. Progress counts from 1: the first of three pages reports 1 and 3.
  for (int i = 0; i < count; ++i) {
    std::optional<PageContent> page = pdf->readPage(i);
    if (!page) return {};
    pages.push_back(std::move(*page));
    report({engines::OfficeReport::Page, i + 1, count});
  }

  if (!QDir().mkpath(tempFolder) || !QDir().mkpath(source.outputFolder)) return {};
  const QString baseName = QFileInfo(source.sourcePdf).completeBaseName();
  const QString written = newWorkingFile(tempFolder, baseName, extensionOf(source.kind));
  if (written.isEmpty()) return {};
  const bool ok = source.kind == OfficeKind::Word ? DocxWriter::write(pages, written)
                                                  : PptxWriter::write(pages, written);
  if (!ok) {
    QFile::remove(written);
    return {};
  }
  report({engines::OfficeReport::Written});

  // Into place only when complete; a document already there is replaced.
  const QString target = targetPath(source);
  // QFile::rename does not overwrite, so the old document has to go first. If it cannot be
  // removed, it stays and the new one is discarded.
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    QFile::remove(written);
    return {};
  }
  // The two folders may be on different volumes, where QFile::rename falls back to copying; on
  // failure both paths are cleared so that no partial document remains.
  if (!QFile::rename(written, target)) {
    QFile::remove(written);
    QFile::remove(target);
    return {};
  }
  return target;
}

}  // namespace heron
