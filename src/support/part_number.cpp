// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/part_number.h"

namespace kardomel {

std::string FormatPartNumber(int32_t number) {
  // The sign is dropped, so 0 becomes "000". Widening to 64 bits before negating keeps INT32_MIN
  // from overflowing.
  std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
  if (digits.size() == 1) return "00" + digits;
  if (digits.size() == 2) return "0" + digits;
  return digits;
}

}  // namespace kardomel
