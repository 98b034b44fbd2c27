/*
 * Waits for the pool's whole answer before relaying any page event, so a failed conversion shows
 * the sink no partial set of pages.
 */
#include "ChildConversion.h"

namespace kestrel {

void convertInChild(ConverterPool& pool, const ConvertSettings& settings, std::chrono::milliseconds limit,
                    const EventSink& sink) {
  try {
    sink(OS_BEGIN, 0, 0);
    const PoolConversion child = pool.convert(settings, limit);
    if (child.failure < 0) {
      for (const EngineEvent& e : child.events) sink(e.code, e.value1, e.value2);
    } else {
      // The page files are removed before the sink hears of the failure.
      removePageFiles(settings.outputBase);
      sink(OS_FAILED, child.failure, 0);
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
