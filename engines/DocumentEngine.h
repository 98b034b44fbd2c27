// The document engine (libkestrel): a Publisher file to SVG page documents,
// reported as events in order. The conversion runs in a child process with a
// time limit, so a file that crashes or hangs the parser only fails to open.
#pragma once

#include "engines/LibraryInterface.h"
#include "engines/records.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace engines {

// One event of a conversion: OS_BEGIN; per page OS_PAGE, its OS_TEXT_LINKs,
// OS_PAGE_DONE; then OS_PAGES_DONE and OS_DONE (OS_FAILED before
// OS_PAGES_DONE when the open failed, value1 a QmOpenFailure).
using EngineEvent = ::EngineEvent;

struct EngineRequest {
  QString sourcePath;  // the Publisher file
  QString outputBase;  // work folder + document base name
  // Receives each event on the converting thread; returns at once.
  std::function<void(const EngineEvent&)> report;
  // XML-escapes a text for the page documents; may be left empty for an
  // engine that escapes its texts itself.
  std::function<QByteArray(const QByteArray& utf8)> escapeText;
};

class DocumentEngine {
 public:
  virtual ~DocumentEngine() = default;
  // Whether the converter program is in place.
  virtual bool isReady() const = 0;
  // Page units of the page documents: screen pixels at this resolution (96
  // by default; a value below 1 keeps 96).
  virtual void setResolution(int dpiX, int dpiY) = 0;
  // Converts on the calling thread and returns when the last event has been
  // reported. A failure of the document is reported as OS_FAILED; the
  // result fails only when the request could not be served at all.
  virtual platform::Result convert(const EngineRequest& request) = 0;
};

}  // namespace engines

extern "C" QM_EXPORT engines::DocumentEngine* quillmarkDocumentEngine(int interfaceVersion);
