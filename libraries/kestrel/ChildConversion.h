// The library's side of a conversion: has a serving kestrel-convert child of
// `pool` convert the file and turns its answer into the event sequence the
// application expects: OS_BEGIN; the page events, relayed in order once the
// child has written every page; then OS_PAGES_DONE and OS_DONE. A child that
// fails, crashes or runs past the time limit gives OS_BEGIN, OS_FAILED with
// the reason, OS_PAGES_DONE and OS_DONE, and its page files are removed.
#pragma once

#include "Converter.h"
#include "ConverterPool.h"

#include <chrono>

namespace kestrel {

inline constexpr std::chrono::seconds kDefaultTimeLimit{60};

// Never throws.
void convertInChild(ConverterPool& pool, const ConvertSettings& settings, std::chrono::milliseconds limit,
                    const EventSink& sink);

}  // namespace kestrel
