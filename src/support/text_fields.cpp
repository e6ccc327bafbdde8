// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_fields.h"

#include <cctype>

namespace kardomel {

std::string ExtractField(const std::string& text, char separator, int n) {
  if (n <= 0) return {};
  size_t start = 0;
  // Each pass skips one separator. With "a;b;c", N 2 starts at "b", while N 4 runs out of
  // separators and gives an empty result.
  for (int field = 1; field < n; ++field) {
    size_t next = text.find(separator, start);
    if (next == std::string::npos) return {};
    start = next + 1;
  }
  size_t end = text.find(separator, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool SameTextAscii(const std::string& text, const std::string& other) {
  if (text.size() != other.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast to unsigned char keeps bytes of multibyte characters, which may be negative as
    // char, valid for tolower.
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  }
  return true;
}

}  // namespace kardomel
