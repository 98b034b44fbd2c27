// One conversion, as the child process runs it: checks the file, parses it
// with libmspub into the page model, links the stories and writes the page
// documents. Page events are reported only after every page document has
// been written, so that no page is announced before its files are complete.
#pragma once

#include "PageFiles.h"
#include "PageModel.h"
#include "engines/records.h"

#include <functional>
#include <string>

namespace librevenge {
class RVNGInputStream;
}

namespace kestrel {

struct ConvertSettings {
  std::string source;      // UTF-8 path of the Publisher file
  std::string outputBase;  // UTF-8: page n goes to outputBase_n.svg and outputBase_n_4pdf.svg
  double dpiX = 96, dpiY = 96;
};

// Receives the events of a conversion, in order.
using EventSink = std::function<void(int code, int value1, int value2)>;

// Draws each page's master page (Page::masterName) under the page's own
// objects. Master pages are never pages of their own.
void applyMasters(DocumentModel& model);

// Gives page-count fields the number of pages.
void fillPageCounts(DocumentModel& model);

// Reads a Publisher document from `stream` into `model`: pages with their
// master pages drawn in, fields filled and stories linked. Returns -1, or
// QM_FAIL_NOT_PUBLISHER when the reader does not accept the stream,
// QM_FAIL_DAMAGED or QM_FAIL_NO_PAGES. The reader may throw.
int readDocument(librevenge::RVNGInputStream& stream, double dpiX, double dpiY, DocumentModel& model);

// Reports OS_PAGE, OS_TEXT_LINK and OS_PAGE_DONE per page through `sink` and
// returns -1 on success, else a QmOpenFailure; on failure no page file is
// left behind. Never throws.
int convertDocument(const ConvertSettings& settings, const EventSink& sink);

// Why a file that libmspub does not accept cannot be read (a QmOpenFailure).
int classifyUnsupported(const std::string& path);

}  // namespace kestrel
