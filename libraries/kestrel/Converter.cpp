#include "Converter.h"

#include "PageCollector.h"
#include "StoryLinker.h"
#include "SvgWriter.h"

#include <libmspub/libmspub.h>
#include <librevenge-stream/librevenge-stream.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

// The file is closed even after a short write, and the result of closing counts, because buffered
// data may fail to reach the disk only then.
bool writeFile(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

// Readable regular file: 0, else QM_FAIL_UNREADABLE.
int checkReadable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return QM_FAIL_UNREADABLE;
  struct stat st {};
  // Opening a directory for reading succeeds as well, so the file type has to be checked.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular ? 0 : QM_FAIL_UNREADABLE;
}

// The whole file into `bytes`; false when it cannot be read to its end.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  unsigned char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool whole = !std::ferror(f);
  std::fclose(f);
  return whole && bytes.size() <= std::numeric_limits<unsigned>::max();
}

}  // namespace

// The master's items go first in the list and the page's own follow. They are copied, as several
// pages may name the same master. A name without a master leaves the page as it is, and a second
// run would add the master's items again.
void applyMasters(DocumentModel& model) {
  for (Page& page : model.pages) {
    if (page.masterName.empty()) continue;
    for (const Page& master : model.masters) {
      if (master.masterName != page.masterName) continue;
      std::vector<Item> items = master.items;
      for (Item& item : page.items) items.push_back(std::move(item));
      page.items = std::move(items);
      break;
    }
  }
}

namespace {

// Descends into children first, so fields inside nested items are filled too.
void fillPageCounts(std::vector<Item>& items, const std::string& count) {
  for (Item& item : items) {
    fillPageCounts(item.children, count);
    for (Paragraph& paragraph : item.text.paragraphs)
      for (Span& span : paragraph.spans)
        if (span.pageCountField) span.text = count;
  }
}

}  // namespace

void fillPageCounts(DocumentModel& model) {
  for (Page& page : model.pages) fillPageCounts(page.items, std::to_string(model.pages.size()));
}

int classifyUnsupported(const std::string& path) {
  unsigned char head[8] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return QM_FAIL_UNREADABLE;
  // A file shorter than a signature fails that signature's length test, so an empty one ends as
  // QM_FAIL_NOT_PUBLISHER.
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (n == 8 && std::memcmp(head, ole, 8) == 0) {
    librevenge::RVNGFileStream stream(path.c_str());
    if (!stream.isStructured()) return QM_FAIL_DAMAGED;  // a broken container
    // Publisher keeps its contents in one of these streams; an OLE file
    // without them is another program's document.
    if (stream.existsSubStream("Quill/QuillSub/CONTENTS") || stream.existsSubStream("Contents"))
      return QM_FAIL_UNSUPPORTED_VERSION;
    return QM_FAIL_NOT_PUBLISHER;
  }
  // Publisher 1.0 wrote a flat file that starts with these bytes; the
  // reader reads every such file that is whole.
  if (n >= 4 && head[0] == 0xE7 && head[1] == 0xAC && head[2] == 0x2C && head[3] == 0x00)
    return QM_FAIL_DAMAGED;
  return QM_FAIL_NOT_PUBLISHER;
}

int readDocument(librevenge::RVNGInputStream& stream, double dpiX, double dpiY, DocumentModel& model) {
  PageCollector collector(dpiX, dpiY);
  if (!libmspub::MSPUBDocument::isSupported(&stream)) return QM_FAIL_NOT_PUBLISHER;
  if (!libmspub::MSPUBDocument::parse(&stream, &collector)) return QM_FAIL_DAMAGED;
  model = std::move(collector.model());
  if (model.pages.empty()) return QM_FAIL_NO_PAGES;
  // Masters come before the counts: fillPageCounts visits only the pages, so a count field on a
  // master is filled once it has been copied into them.
  applyMasters(model);
  fillPageCounts(model);
  linkStories(model, dpiY);
  return -1;
}

int convertDocument(const ConvertSettings& settings, const EventSink& sink) {
  try {
    if (const int unreadable = checkReadable(settings.source)) return unreadable;

    DocumentModel model;
    {
      // The document is read into memory at once: the reader jumps about it,
      // and each jump in a file stream is a seek and a read of its own.
      std::vector<unsigned char> bytes;
      if (!readWholeFile(settings.source, bytes)) return QM_FAIL_UNREADABLE;
      if (bytes.empty()) return classifyUnsupported(settings.source);
      librevenge::RVNGStringStream stream(bytes.data(), static_cast<unsigned>(bytes.size()));
      const int read = readDocument(stream, settings.dpiX, settings.dpiY, model);
      if (read == QM_FAIL_NOT_PUBLISHER) return classifyUnsupported(settings.source);
      if (read >= 0) return read;
    }

    const int count = static_cast<int>(model.pages.size());
    for (int n = 1; n <= count; ++n) {
      const std::string svg = writePageSvg(model.pages[n - 1]);
      // The PDF export renders the same page: its copy is the same document.
      if (!writeFile(pagePath(settings.outputBase, n, false), svg) ||
          !writeFile(pagePath(settings.outputBase, n, true), svg)) {
        removePageFiles(settings.outputBase);
        return QM_FAIL_OUTPUT;
      }
    }
    for (int n = 1; n <= count; ++n) {
      sink(OS_PAGE, static_cast<int>((static_cast<uint32_t>(n) << 16) | static_cast<uint32_t>(count)), 0);
      for (int id : pageTextIds(model.pages[n - 1])) sink(OS_TEXT_LINK, id, 0);
      sink(OS_PAGE_DONE, 0, 0);
    }
    return -1;
  } catch (...) {
    removePageFiles(settings.outputBase);
    return QM_FAIL_DAMAGED;
  }
}

}  // namespace kestrel
