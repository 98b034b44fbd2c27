// What libkestrel and a serving kestrel-convert (`kestrel-convert --serve`)
// say to each other over the child's standard input and output.
//
// A request is a header line, naming the protocol's version, and two raw
// byte strings, so that a path may be of any length and hold any byte, a
// newline too:
//   "C v2 dpiX dpiY sourceBytes outputBaseBytes\n" source outputBase
// A child that speaks another version refuses the request (it says so on
// its standard error) and exits.
// The answer is one line per engine event, "E code value1 value2", ended by
// the document's verdict: "OK" when every page document is complete, or
// "F reason" (a QmOpenFailure). The child serves request after request and
// exits when its input ends.
#pragma once

#include "Converter.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel::protocol {

// 1 had no version in its header.
inline constexpr long long kVersion = 2;

inline std::string encodeRequest(const ConvertSettings& settings) {
  std::string request = "C v" + std::to_string(kVersion) + ' ' + std::to_string(static_cast<int>(settings.dpiX)) + ' ' +
                        std::to_string(static_cast<int>(settings.dpiY)) + ' ' +
                        std::to_string(settings.source.size()) + ' ' +
                        std::to_string(settings.outputBase.size()) + '\n';
  request += settings.source;
  request += settings.outputBase;
  return request;
}

// The request header without its newline: the resolution goes into
// `settings` (96 where it is not positive), the byte counts of the two paths
// that follow into the others. False when it is not a request header of
// this version; the version it names, if any, in `version`.
inline bool parseRequestHeader(std::string_view header, ConvertSettings& settings, size_t& sourceBytes,
                               size_t& outputBaseBytes, long long* version = nullptr) {
  if (header.substr(0, 3) != "C v") return false;
  const char* p = header.data() + 3;
  const char* const end = header.data() + header.size();
  long long named = 0;
  {
    const auto [next, error] = std::from_chars(p, end, named);
    if (error != std::errc() || next == end || *next != ' ') return false;
    if (version) *version = named;
    if (named != kVersion) return false;
    p = next + 1;
  }
  long long dpi[2] = {};
  for (long long& d : dpi) {
    const auto [next, error] = std::from_chars(p, end, d);
    if (error != std::errc() || next == end || *next != ' ') return false;
    p = next + 1;
  }
  size_t* const sizes[2] = {&sourceBytes, &outputBaseBytes};
  for (size_t i = 0; i < 2; ++i) {
    const auto [next, error] = std::from_chars(p, end, *sizes[i]);
    if (error != std::errc() || next == p) return false;
    p = next;
    if (i == 0) {
      if (p == end || *p != ' ') return false;
      ++p;
    }
  }
  if (p != end) return false;
  settings.dpiX = dpi[0] > 0 && dpi[0] < 100000 ? static_cast<double>(dpi[0]) : 96;
  settings.dpiY = dpi[1] > 0 && dpi[1] < 100000 ? static_cast<double>(dpi[1]) : 96;
  return true;
}

}  // namespace kestrel::protocol
