#include "ChildConversion.h"

#include "ChildProcess.h"

#include <sstream>
#include <vector>

namespace kestrel {
namespace {

struct Event {
  int code, value1, value2;
};

// The child's verdict from its output: -1 for success, else a QmOpenFailure.
int readChildOutput(const std::string& output, std::vector<Event>& events) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "E") {
      Event e{};
      if (fields >> e.code >> e.value1 >> e.value2) events.push_back(e);
    } else if (tag == "F") {
      int reason = QM_FAIL_UNKNOWN;
      fields >> reason;
      return reason;
    } else if (tag == "OK") {
      return -1;
    }
  }
  return QM_FAIL_DAMAGED;  // stopped before its verdict
}

}  // namespace

void convertInChild(const std::string& converter, const ConvertSettings& settings,
                    std::chrono::milliseconds limit, const EventSink& sink) {
  int failure = QM_FAIL_UNKNOWN;
  std::vector<Event> events;
  try {
    sink(OS_BEGIN, 0, 0);
    const ChildResult child = ChildProcess::run(
        {converter, settings.source, settings.outputBase, std::to_string(static_cast<int>(settings.dpiX)),
         std::to_string(static_cast<int>(settings.dpiY))},
        limit);
    switch (child.end) {
      case ChildResult::End::Exited:
        failure = child.exitCode == 0 ? readChildOutput(child.output, events) : QM_FAIL_DAMAGED;
        break;
      case ChildResult::End::Crashed:
        failure = QM_FAIL_DAMAGED;
        break;
      case ChildResult::End::TimedOut:
        failure = QM_FAIL_TIME_LIMIT;
        break;
      case ChildResult::End::NotStarted:
        failure = QM_FAIL_UNKNOWN;
        break;
    }
    if (failure < 0) {
      for (const Event& e : events) sink(e.code, e.value1, e.value2);
    } else {
      removePageFiles(settings.outputBase);
      sink(OS_FAILED, failure, 0);
    }
    sink(OS_PAGES_DONE, 0, 0);
    sink(OS_DONE, 0, 0);
  } catch (...) {
    // Only the sink can throw here; the open must still end.
    try {
      removePageFiles(settings.outputBase);
      sink(OS_DONE, 0, 0);
    } catch (...) {
    }
  }
}

}  // namespace kestrel
