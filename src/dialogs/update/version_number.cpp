// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/update/version_number.h"

#include <cctype>
#include <charconv>

#include "kardomel/version.h"

namespace kardomel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseVersionNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign is consumed here and applied after parsing, because from_chars takes no '+'; for
  // example, "-9.5" is read as 9.5 and then negated.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits before and after the point are counted together, so ".5" and "5." pass but "." alone or
  // "-" is no number.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
    // An exponent mark with no digits after it, as in "9e" or "9e+", is refused.
    if (expDigits == 0) return std::nullopt;
  }
  // Any leftover text, such as "9.00 beta" or "9,00", fails; VersionBeforeBlank cuts such a suffix
  // off first.
  if (i != text.size()) return std::nullopt;
  double value = 0;
  // from_chars takes no '+' and reads "5." and ".5" in the general format.
  auto result = std::from_chars(text.data() + start, text.data() + i, value);
  // from_chars can still fail on a well-formed text, for example when "1e999" is out of range.
  if (result.ec != std::errc() || result.ptr != text.data() + i) return std::nullopt;
  return negative ? -value : value;
}

// Without a blank, find returns npos and substr(0, npos) returns the whole text.
std::string VersionBeforeBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

std::string GetVersionString(const std::string& name) {
  if (name == "ProductVersion" || name == "FileVersion") return kProgramVersion;
  return "Undefiniert";
}

}  // namespace kardomel
