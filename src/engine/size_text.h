// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for a part size typed as text, shared by the command line,
// the main window's size field and the automatic split: a preset label, a
// byte count with or without German thousands dots, or a number with a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kardomel {

// Why a size text gives no size.
enum class TSizeFault {
  None,
  NotUnderstood,  // no number, or an unknown unit
  NotPositive,    // zero or negative
  TooLarge,       // beyond signed 64 bits
  Ambiguous,      // "1.500G": thousands dot or decimal point?
  Fraction,       // bytes with decimals ("1,5")
};

struct TSizeReading {
  std::optional<int64_t> Bytes;  // set exactly when Fault is None
  TSizeFault Fault = TSizeFault::None;
};

// Reads Text: a preset label exactly as listed; else, blanks around it
// ignored, a number and an optional unit, blanks between them allowed.
// The number: digits, German thousands dots ("10.000.000"), a decimal comma
// ("1,5"), or a decimal point where it cannot be a thousands dot ("1.5").
// One dot followed by three digits is a thousands dot for bytes and
// ambiguous with a unit. Units, in any letter case: B; K, KB, KiB; M, MB,
// MiB; G, GB, GiB; T, TB, TiB - all 1024-based, as the presets count (their
// "MB" is the program's 1024-based megabyte). A fraction of a unit is
// rounded down to whole bytes.
TSizeReading ReadSizeText(const std::string& text);

// What the user is told about Text refused for Fault: the fault and
// examples of what is understood, in German, lines separated by '\r'.
std::string SizeRefusalText(const std::string& text, TSizeFault fault);

}  // namespace kardomel
