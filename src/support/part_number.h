// SPDX-License-Identifier: GPL-3.0-or-later
// The number in a part file's name.
#pragma once

#include <cstdint>
#include <string>

namespace kardomel {

// The part number with leading zeros to three digits: 1 -> "001", 42 -> "042",
// 999 -> "999"; four or more digits stay as they are (1000 -> "1000").
std::string FormatPartNumber(int32_t number);

}  // namespace kardomel
