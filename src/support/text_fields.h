// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing and cutting short texts.
#pragma once

#include <string>

namespace kardomel {

// The N-th field (from 1) of Text split at Separator; empty for N = 0 or when
// there are fewer than N - 1 separators.
std::string ExtractField(const std::string& text, char separator, int n);

// True when the UTF-8 text equals Other ignoring the case of ASCII letters.
bool SameTextAscii(const std::string& text, const std::string& other);

}  // namespace kardomel
