// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/size_text.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/part_size.h"
#include "support/text_fields.h"

namespace kardomel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed, at either end.
std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The bytes of one Unit; 0 when the unit is unknown.
int64_t UnitFactor(const std::string& unit) {
  static const struct {
    const char* Names[3];
    int Shift;
  } kUnits[] = {
      {{"K", "KB", "KiB"}, 10},
      {{"M", "MB", "MiB"}, 20},
      {{"G", "GB", "GiB"}, 30},
      {{"T", "TB", "TiB"}, 40},
  };
  // An empty unit or B means bytes. Each row's three names are matched without regard to letter
  // case and give 2 to the power of the shift, for example K is 1024. An unknown unit gives 0,
  // which ReadSizeText refuses.
  if (unit.empty() || SameTextAscii(unit, "B")) return 1;
  for (const auto& row : kUnits) {
    for (const char* name : row.Names)
      if (SameTextAscii(unit, name)) return int64_t{1} << row.Shift;
  }
  return 0;
}

// Whether Digits with dots is a number grouped in thousands ("10.000.000").
bool IsGroupedByThousands(const std::string& digits) {
  // The first group must have 1 to 3 digits, every later group exactly 3, and there must be at
  // least one dot. "10.000.000" and "1.500" pass. "1.5" fails on its last group, and "1000.000"
  // fails on its first.
  size_t group = 0;
  bool first = true;
  for (char c : digits) {
    if (c == '.') {
      if (group == 0 || group > 3 || (!first && group != 3)) return false;
      first = false;
      group = 0;
    } else {
      ++group;
    }
  }
  return !first && group == 3;
}

std::string WithoutDots(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

struct TNumber {
  std::string Whole;     // digits before the decimal mark
  std::string Fraction;  // digits after it
  TSizeFault Fault = TSizeFault::None;
};

// Splits the number's text into whole and fraction digits as the rule says.
TNumber ReadNumber(const std::string& text, bool hasUnit) {
  TNumber number;
  const size_t comma = text.find(',');
  const size_t dots = static_cast<size_t>(std::count(text.begin(), text.end(), '.'));
  std::string whole = text.substr(0, comma);
  if (comma != std::string::npos) number.Fraction = text.substr(comma + 1);
  // A second mark after the comma is refused, as in "1,5,0" or "1,5.0".
  if (number.Fraction.find_first_of(".,") != std::string::npos) {
    number.Fault = TSizeFault::NotUnderstood;
  } else if (comma != std::string::npos || dots != 1) {
    if (dots > 0 && !IsGroupedByThousands(whole)) number.Fault = TSizeFault::NotUnderstood;
    number.Whole = WithoutDots(whole);
  } else if (IsGroupedByThousands(whole)) {
    // "1.500": thousands for bytes; with a unit it could be 1,5 as well.
    if (hasUnit) number.Fault = TSizeFault::Ambiguous;
    number.Whole = WithoutDots(whole);
  } else {
    // A single dot that cannot be a thousands dot is a decimal point: "1.5" gives Whole 1 and
    // Fraction 5.
    const size_t dot = whole.find('.');
    number.Whole = whole.substr(0, dot);
    number.Fraction = whole.substr(dot + 1);
  }
  // Refuses a missing whole part (",5", ".5"), a trailing comma ("1,") and a trailing dot ("1.").
  if (number.Fault == TSizeFault::None &&
      (number.Whole.empty() || (comma != std::string::npos && number.Fraction.empty()) ||
       (dots == 1 && comma == std::string::npos && number.Fraction.empty() && text.back() == '.')))
    number.Fault = TSizeFault::NotUnderstood;
  return number;
}

TSizeReading Refused(TSizeFault fault) { return {std::nullopt, fault}; }

// Whole and Fraction times Factor, rounded down; TooLarge beyond 64 bits.
TSizeReading Scaled(const TNumber& number, int64_t factor) {
  // Working in __int128 keeps the arithmetic from overflowing. The whole part is capped at the
  // int64 maximum before it is multiplied by at most 2^40, and the fraction has at most 18 digits.
  constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
  __int128 bytes = 0;
  for (char c : number.Whole) {
    bytes = bytes * 10 + (c - '0');
    if (bytes > kMax) return Refused(TSizeFault::TooLarge);
  }
  bytes *= factor;
  // Beyond 18 decimals nothing of a terabyte is left to count.
  const std::string fraction = number.Fraction.substr(0, 18);
  __int128 numerator = 0, denominator = 1;
  for (char c : fraction) {
    numerator = numerator * 10 + (c - '0');
    denominator *= 10;
  }
  // Rounds down. "1,5M" gives 1048576 + 5·1048576/10 = 1572864, and "1,1K" gives 1024 + 102 =
  // 1126.
  bytes += numerator * factor / denominator;
  if (bytes > kMax) return Refused(TSizeFault::TooLarge);
  // A value of zero, such as "0" or "0,0K", is refused as not positive.
  if (bytes <= 0) return Refused(TSizeFault::NotPositive);
  return {static_cast<int64_t>(bytes), TSizeFault::None};
}

}  // namespace

TSizeReading ReadSizeText(const std::string& text) {
  // Presets are compared exactly, before any trimming, so a preset label with added blanks is not
  // matched.
  for (const TSizePreset& preset : kSizePresets)
    if (text == preset.Label) return {preset.Bytes, TSizeFault::None};
  std::string rest = Trimmed(text);
  const bool negative = !rest.empty() && rest[0] == '-';
  if (negative || (!rest.empty() && rest[0] == '+')) rest.erase(0, 1);
  size_t end = 0;
  while (end < rest.size() && (IsDigit(rest[end]) || rest[end] == '.' || rest[end] == ',')) ++end;
  const std::string unit = Trimmed(rest.substr(end));
  const int64_t factor = UnitFactor(unit);
  if (end == 0 || factor == 0) return Refused(TSizeFault::NotUnderstood);
  // Only a unit larger than a byte can make "1.500" ambiguous. So "1.500 B" reads as 1500 bytes.
  const TNumber number = ReadNumber(rest.substr(0, end), !unit.empty() && factor > 1);
  if (number.Fault != TSizeFault::None) return Refused(number.Fault);
  // For bytes, a fraction of zeros is allowed: "1,0" gives 1, while "1,5" is refused.
  if (factor == 1 && number.Fraction.find_first_not_of('0') != std::string::npos)
    return Refused(TSizeFault::Fraction);
  TSizeReading reading = Scaled(number, factor);
  // With a minus sign, every outcome except NotUnderstood, including TooLarge, is reported as
  // NotPositive.
  if (negative && reading.Fault != TSizeFault::NotUnderstood)
    return Refused(TSizeFault::NotPositive);
  return reading;
}

std::string SizeRefusalText(const std::string& text, TSizeFault fault) {
  std::string what;
  switch (fault) {
    // A None fault shares the not-understood text.
    case TSizeFault::None:
    case TSizeFault::NotUnderstood:
      what = " wurde nicht verstanden.";
      break;
    case TSizeFault::NotPositive:
      what = " ist keine positive Größe.";
      break;
    case TSizeFault::TooLarge:
      what = " ist zu groß.";
      break;
    case TSizeFault::Ambiguous:
      what =
          " ist mehrdeutig: Tausenderpunkt oder Dezimalpunkt? Nachkommastellen bitte mit "
          "Komma (1,5G), Tausender ohne Punkt (1500M).";
      break;
    case TSizeFault::Fraction:
      what = " ist keine ganze Zahl von Bytes.";
      break;
  }
  return "Die Teilgröße \"" + text + "\"" + what +
         "\rBeispiele: 1456128, 10.000.000, 700M, 1,5G, 2 GiB oder eine Vorgabe wie "
         "\"E-Mail 5MB\". K, M, G, T zählen wie KiB, MiB, GiB, TiB und wie KB, MB, GB der "
         "Vorgaben je 1024.";
}

}  // namespace kardomel
