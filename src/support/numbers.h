// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers read from and written as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kardomel {

// Decimal text as a signed 64-bit number: optional leading blanks, an
// optional sign, digits, nothing after; nullopt otherwise or on overflow.
std::optional<int64_t> ParseInt64(const std::string& text);
// ParseInt64, or Default when the text is not a number.
int64_t StrToInt64Def(const std::string& text, int64_t def);
// ParseInt64, or throws EConvertError when the text is not a number.
int64_t StrToInt64(const std::string& text);

// Value with a thousands separator every three digits ("1.234.567").
std::string FormatThousands(int64_t value, const std::string& separator);

}  // namespace kardomel
