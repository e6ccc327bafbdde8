// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ini/password_scramble.h"

#include <cstdio>
#include <optional>

#include "support/utf8.h"

namespace kardomel {
namespace {

// Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00.
std::u16string ToUtf16(const std::string& text) {
  std::u16string out;
  for (char32_t c : DecodeUtf8(text)) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string FromUtf16(const std::u16string& units) {
  std::u32string points;
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    bool high = u >= 0xD800 && u < 0xDC00;
    // Only a high surrogate followed by a low one is joined; any lone surrogate becomes U+FFFD
    // instead of being encoded as it is.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      points.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      points.push_back(0xFFFD);
    } else {
      points.push_back(u);
    }
  }
  return EncodeUtf8(points);
}

// Accepts upper- and lower-case digits, and fails when the text ends before Digits characters.
std::optional<unsigned> ReadHex(const std::string& text, size_t pos, size_t digits) {
  if (pos + digits > text.size()) return std::nullopt;
  unsigned value = 0;
  for (size_t i = pos; i < pos + digits; ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

}  // namespace

std::string ScrambleText(const std::string& text) {
  std::string out;
  char buffer[8];
  for (char16_t unit : ToUtf16(text)) {
    unsigned scrambled = static_cast<unsigned>(unit ^ kPasswordKey);
    // Example: 'A' (0x41) XOR 0xB5 is 0xF4, written "F4"; a result below 0x10 or above 0xFF takes
    // the five-character X form.
    if (scrambled >= 0x10 && scrambled <= 0xFF)
      std::snprintf(buffer, sizeof buffer, "%02X", scrambled);
    else
      std::snprintf(buffer, sizeof buffer, "X%04X", scrambled);
    out += buffer;
  }
  return out;
}

std::string UnscrambleText(const std::string& text) {
  std::u16string units;
  size_t pos = 0;
  while (pos < text.size()) {
    std::optional<unsigned> value;
    // An 'X' must be followed by four digits; a short or bad group makes ReadHex fail, and the
    // units already read are then discarded.
    if (text[pos] == 'X') {
      value = ReadHex(text, pos + 1, 4);
      pos += 5;
    } else {
      if (pos + 1 == text.size()) break;  // the odd last digit
      value = ReadHex(text, pos, 2);
      pos += 2;
    }
    if (!value) return "";
    // XOR with the same key restores the original unit.
    units.push_back(static_cast<char16_t>(*value ^ kPasswordKey));
  }
  return FromUtf16(units);
}

}  // namespace kardomel
