// The library's side of a conversion: runs kestrel-convert on the file,
// reads its event lines and turns the whole run into the event sequence the
// application expects: OS_BEGIN; the page events, relayed in order once the
// child has written every page; then OS_PAGES_DONE and OS_DONE. A child that
// fails, crashes or runs past the time limit gives OS_BEGIN, OS_FAILED with
// the reason, OS_PAGES_DONE and OS_DONE, and its page files are removed.
#pragma once

#include "Converter.h"

#include <chrono>
#include <string>

namespace kestrel {

inline constexpr std::chrono::seconds kDefaultTimeLimit{60};

// `converter` is the path of kestrel-convert. Never throws.
void convertInChild(const std::string& converter, const ConvertSettings& settings,
                    std::chrono::milliseconds limit, const EventSink& sink);

}  // namespace kestrel
