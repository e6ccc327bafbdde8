// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

namespace kardomel {

std::vector<std::string> SplitTextLines(const std::string& content) {
  std::vector<std::string> lines = SplitLinesAtLf(content);
  // At most one CR is removed per line, also on a last line with no LF: "a\r\r\n" keeps one CR.
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

std::vector<std::string> SplitLinesAtLf(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final LF starts no further line: "a\nb\n" gives two lines, while "\n" gives one empty line.
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace kardomel
