// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/numbers.h"

#include <limits>

#include "support/errors.h"

namespace kardomel {

// Decimal text becomes a signed 64-bit number. The number is built as a negative value so that
// INT64_MIN fits. Any character other than a digit after the sign gives nullopt.
std::optional<int64_t> ParseInt64(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // A lone sign has no digits to read, so it gives nullopt. Empty or all-blank text gives nullopt
  // in the same way.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  // Accumulate as a negative number so that INT64_MIN is representable.
  int64_t value = 0;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int digit = text[i] - '0';
    // This rejects the digit when value * 10 - digit would fall below INT64_MIN. Truncating
    // division rounds this negative bound up, to the smallest value that still fits.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // INT64_MIN has no positive counterpart, so it overflows when there is no minus sign.
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

int64_t StrToInt64Def(const std::string& text, int64_t def) {
  return ParseInt64(text).value_or(def);
}

int64_t StrToInt64(const std::string& text) {
  std::optional<int64_t> value = ParseInt64(text);
  if (!value) throw EConvertError(text);
  return *value;
}

std::string FormatThousands(int64_t value, const std::string& separator) {
  std::string digits = std::to_string(value);
  size_t first = (digits[0] == '-') ? 1 : 0;
  // Separators are inserted from the right, so the positions still to visit stay valid: 1234567
  // gets one at 4, then one at 1, giving 1.234.567. No separator is put straight after a minus
  // sign.
  for (int64_t pos = static_cast<int64_t>(digits.size()) - 3; pos > static_cast<int64_t>(first);
       pos -= 3) {
    digits.insert(static_cast<size_t>(pos), separator);
  }
  return digits;
}

}  // namespace kardomel
