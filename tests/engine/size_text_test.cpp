// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/size_text.h"

#include <gtest/gtest.h>

#include "engine/part_size.h"
#include "size_text_cases.h"

namespace kardomel {
namespace {

// Each case is checked three ways: its fault, its bytes with a refusal read as 0, and whether
// ParseSizeArgument returns the same optional bytes, so both functions accept and refuse the same
// texts.
TEST(ReadSizeText, TakesBytesDotsDecimalsAndUnits) {
  for (const auto& c : testing::kSizeTextCases) {
    const TSizeReading reading = ReadSizeText(c.Text);
    EXPECT_EQ(reading.Fault, c.Fault) << "'" << c.Text << "'";
    EXPECT_EQ(reading.Bytes.value_or(0), c.Bytes) << "'" << c.Text << "'";
    EXPECT_EQ(ParseSizeArgument(c.Text), reading.Bytes) << "'" << c.Text << "'";
  }
}

// A refusal must begin with the quoted text and its fault, and carry the example line after a
// carriage return, which these messages use as a line break.
TEST(SizeRefusalText, NamesTheTextTheFaultAndShowsExamples) {
  const std::string text = SizeRefusalText("1.500G", TSizeFault::Ambiguous);
  EXPECT_EQ(text.rfind("Die Teilgröße \"1.500G\" ist mehrdeutig", 0), 0u) << text;
  EXPECT_NE(text.find("\rBeispiele: 1456128, 10.000.000, 700M"), std::string::npos) << text;
  EXPECT_NE(SizeRefusalText("x", TSizeFault::NotUnderstood).find("wurde nicht verstanden."),
            std::string::npos);
}

}  // namespace
}  // namespace kardomel
