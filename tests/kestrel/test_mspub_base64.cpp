// The vendored reader's base64 of a picture is the text librevenge's own
// encoder writes, padding included, for every length of the last group.
#include "MSPUBTypes.h"

#include <librevenge/librevenge.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MspubBase64, TheTextIsLibrevengesOwn) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<unsigned char>((i * 73 + 11) % 256));
  for (size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 57u, 1000u}) {
    SCOPED_TRACE(length);
    const librevenge::RVNGBinaryData data(bytes.data(), length);
    EXPECT_EQ(std::string(libmspub::base64Of(data).cstr()), std::string(data.getBase64Data().cstr()));
  }
}
