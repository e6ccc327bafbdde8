// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/part_size.h"

#include <gtest/gtest.h>

#include <string>

namespace kardomel {
namespace {

// The medium presets in list order, as the users know them.
const struct {
  // The byte counts are not all powers of two; for example, "ZIP 100" is 104852200 bytes.
  const char* label;
  int64_t bytes;
} kExpectedPresets[] = {
    {"3.5\" HD 1,44MB", 1456128},  {"3.5\" HD 1,7MB", 1726300},   {"E-Mail 1MB", 1048576},
    {"E-Mail 5MB", 5242880},       {"E-Mail 10MB", 10485760},     {"E-Mail 20MB", 20971520},
    {"ZIP 100", 104852200},        {"120MB LS", 125826000},       {"CDROM 650MB", 681572000},
    {"CDROM 700MB", 734000800},    {"USB-Stick 1GB", 1073741824}, {"USB-Stick 2GB", 2147483648},
    {"USB-Stick 4GB", 4294967296}, {"DVDROM 4,7GB", 5046584000},
};

// Each label is checked in three ways: ResolvePresetLabel turns it into its bytes as decimal text,
// EvaluateSizeText gives the same number, and the labels must appear in kSizePresets in this
// order.
TEST(SizePresets, EveryLabelStandsForItsBytesInListOrder) {
  ASSERT_EQ(kSizePresets.size(), std::size(kExpectedPresets));
  for (size_t i = 0; i < kSizePresets.size(); ++i) {
    const auto& expected = kExpectedPresets[i];
    EXPECT_STREQ(kSizePresets[i].Label, expected.label) << i;
    EXPECT_EQ(kSizePresets[i].Bytes, expected.bytes) << expected.label;
    EXPECT_EQ(ResolvePresetLabel(expected.label), std::to_string(expected.bytes)) << expected.label;
    EXPECT_EQ(EvaluateSizeText(expected.label), expected.bytes) << expected.label;
  }
}

// A negative number is returned as it is. Text with dots, letters or nothing at all gives 0, and
// so does a number too large for int64_t.
TEST(EvaluateSizeText, OnlyAnExactLabelOrANumberCounts) {
  static const struct {
    const char* text;
    int64_t bytes;
  } cases[] = {
      {"E-Mail 5MB ", 0},                       // a trailing blank makes it no label
      {" E-Mail 5MB", 0},   {"e-mail 5mb", 0},  // nor does another letter case
      {"2000000", 2000000}, {"-5", -5},        {"2.000.000", 0},
      {"abc", 0},           {"", 0},           {"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateSizeText(c.text), c.bytes) << "'" << c.text << "'";
  // Text that is not a label is passed through unchanged, including its trailing blank.
  EXPECT_EQ(ResolvePresetLabel("E-Mail 5MB "), "E-Mail 5MB ");
}

// CountFromSize rounds up. For example, 10000000 / 1456128 is about 6.87, which gives 7 parts. A
// source of 0 bytes gives 0 parts, and INT64_MAX bytes in parts of 1 byte gives INT64_MAX without
// overflowing.
TEST(PartCount, CountRoundsUpAndSizeSpreadsTheSource) {
  static const struct {
    int64_t srcSize;
    int64_t size;
    int64_t count;
  } fromSize[] = {
      {10000000, 1456128, 7},        {5000000, 1456128, 4},     {2 * 1456128, 1456128, 2},
      {2 * 1456128 + 1, 1456128, 3}, {1, 1456128, 1},           {0, 1456128, 0},
      {6442450944, 4294967296, 2},   {INT64_MAX, 1, INT64_MAX},
  };
  for (const auto& c : fromSize)
    EXPECT_EQ(CountFromSize(c.srcSize, c.size), c.count) << c.srcSize << " / " << c.size;

  // SizeFromCount gives one byte more than the integer quotient: 1000000 / 4 = 250000, plus 1 is
  // 250001, and 10 / 5 = 2, plus 1 is 3.
  EXPECT_EQ(SizeFromCount(1000000, 4), 250001);
  EXPECT_EQ(SizeFromCount(10, 5), 3);
  // Parts of 3 bytes hold 10 bytes in ceil(10 / 3) = 4 parts, not the 5 asked for.
  EXPECT_EQ(CountFromSize(10, SizeFromCount(10, 5)), 4) << "ten bytes in five parts give four";
}

// For each count from 1 to 60, sources of count² up to count² + 3·count − 1 bytes are tried. Below
// count² bytes the extra byte per part can lose a part, as the 10-byte example shows.
TEST(PartCount, TheDerivedSizeGivesTheWishedCountFromCountSquaredBytesOn) {
  for (int64_t count = 1; count <= 60; ++count) {
    for (int64_t srcSize = count * count; srcSize < count * count + 3 * count; ++srcSize) {
      EXPECT_EQ(CountFromSize(srcSize, SizeFromCount(srcSize, count)), count)
          << srcSize << " bytes in " << count << " parts";
    }
  }
  EXPECT_EQ(CountFromSize(6442450944, SizeFromCount(6442450944, 999)), 999);
}

}  // namespace
}  // namespace kardomel
