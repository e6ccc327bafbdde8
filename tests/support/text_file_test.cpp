// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kardomel {
namespace {

// CRLF and LF both end a line. A final line end adds no empty line, but an empty first line is
// kept, and empty input gives no lines at all.
TEST(SplitTextLines, TakesAnyLineEnd) {
  static const struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"avi\r\n4\r\n5000000\r\n", {"avi", "4", "5000000"}},
      {"avi\n4\n5000000", {"avi", "4", "5000000"}},
      {"\r\n3\r\n", {"", "3"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.bytes;
}

}  // namespace
}  // namespace kardomel
