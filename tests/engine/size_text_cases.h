// SPDX-License-Identifier: GPL-3.0-or-later
// Size texts and what the one size rule makes of them; the engine's test
// reads them directly, the window's test types them into its size field.
#pragma once

#include <cstdint>

#include "engine/size_text.h"

namespace kardomel::testing {

struct TSizeTextCase {
  const char* Text;
  int64_t Bytes;  // 0: refused
  TSizeFault Fault;
};

inline constexpr int64_t kKi = 1024, kMi = kKi * 1024, kGi = kMi * 1024, kTi = kGi * 1024;

inline constexpr TSizeTextCase kSizeTextCases[] = {
    {"1456128", 1456128, TSizeFault::None},
    {"CDROM 700MB", 734000800, TSizeFault::None},
    {"10.000.000", 10000000, TSizeFault::None},
    {"1.500", 1500, TSizeFault::None},  // bytes have no decimals: a thousands dot
    {"  42 ", 42, TSizeFault::None},
    {"100B", 100, TSizeFault::None},
    {"1000K", 1000 * kKi, TSizeFault::None},
    {"5KB", 5 * kKi, TSizeFault::None},
    {"1M", kMi, TSizeFault::None},
    {"1MiB", kMi, TSizeFault::None},
    {"700MB", 700 * kMi, TSizeFault::None},  // the presets' own 1024-based MB
    {"10mb", 10 * kMi, TSizeFault::None},
    {"1.5MB", kMi + kMi / 2, TSizeFault::None},
    {"1,5 GB", kGi + kGi / 2, TSizeFault::None},
    {"1.5G", kGi + kGi / 2, TSizeFault::None},
    {"2 GiB", 2 * kGi, TSizeFault::None},
    {"1T", kTi, TSizeFault::None},
    {"1.000,5 K", 1000 * kKi + 512, TSizeFault::None},
    {"0,3K", 307, TSizeFault::None},                       // 307.2 bytes, rounded down
    {"8589934591GB", 8589934591 * kGi, TSizeFault::None},  // the largest that fits
    {"8589934592GB", 0, TSizeFault::TooLarge},
    {"99999999999999999999", 0, TSizeFault::TooLarge},
    {"0", 0, TSizeFault::NotPositive},
    {"0MB", 0, TSizeFault::NotPositive},
    {"-5", 0, TSizeFault::NotPositive},
    {"-5M", 0, TSizeFault::NotPositive},
    {"1.500G", 0, TSizeFault::Ambiguous},
    {"1,5", 0, TSizeFault::Fraction},
    {"1.5", 0, TSizeFault::Fraction},
    {"", 0, TSizeFault::NotUnderstood},
    {"abc", 0, TSizeFault::NotUnderstood},
    {"MB", 0, TSizeFault::NotUnderstood},
    {"5 PB", 0, TSizeFault::NotUnderstood},
    {"1.50.000", 0, TSizeFault::NotUnderstood},
    {"1,5,0M", 0, TSizeFault::NotUnderstood},
    {"1.", 0, TSizeFault::NotUnderstood},
    {"E-Mail 5MB ", 0, TSizeFault::NotUnderstood},  // a label only exactly
};

}  // namespace kardomel::testing
