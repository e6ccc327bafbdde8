// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_sizing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fakes/scripted_interaction.h"

namespace kardomel {
namespace {

using testing::TScriptedInteraction;

// The one rule behind the window's split, its automatic start and the
// command line: which text leads, and what both texts read afterwards.
TEST(SplitSizing, TheGivenTextLeadsAndTheOtherFollows) {
  // The numeric fields are compared with atoll of the expected texts, so an unreadable text such
  // as "viel" expects 0 and a wrapped count text expects its full 64-bit value.
  static const struct {
    const char* name;
    TSizeLead lead;
    const char* size;
    const char* count;
    int64_t srcSize;
    const char* sizeAfter;
    const char* countAfter;
    bool refused;
  } kCases[] = {
      {"preset leads", TSizeLead::Size, "3.5\" HD 1,44MB", "", 10000000, "1456128", "7", false},
      {"size leads over a stale count", TSizeLead::Size, "1000", "9", 5000, "1000", "5", false},
      {"unreadable size keeps the count", TSizeLead::Size, "viel", "9", 5000, "viel", "9", false},
      {"count leads", TSizeLead::Count, "", "4", 1000000, "250001", "4", false},
      {"count leads over a size", TSizeLead::Count, "7", "5", 10, "3", "5", false},
      {"count of zero", TSizeLead::Count, "", "0", 10, "", "", true},
      {"count beyond 32 bits wraps", TSizeLead::Count, "", "4294967297", 10, "11", "4294967297",
       false},
      {"texts: a count without a size leads", TSizeLead::Texts, "", "abc", 10, "", "", true},
      {"texts as they stand", TSizeLead::Texts, "1000", "3", 10, "1000", "3", false},
      {"texts: a size with its unit leads", TSizeLead::Texts, "1K", "3", 5000, "1024", "5", false},
      {"texts: a preset label leads", TSizeLead::Texts, "E-Mail 5MB", "3", 10, "5242880", "1",
       false},
      {"empty source", TSizeLead::Size, "100", "", 0, "100", "0", false},
  };
  // Traced from the cases, a leading count gives a size of source / count + 1: 1000000 / 4 + 1 =
  // 250001, 10 / 5 + 1 = 3, and a count of 4294967297 wraps to 1 and gives 11. A leading size
  // gives the count rounded up: 10000000 / 1456128 gives 7, 5000 / 1024 gives 5. A source of 0
  // gives a count of 0.
  for (const auto& c : kCases) {
    TScriptedInteraction ui;
    TSizeTexts texts{c.size, c.count};
    const TPartSizing sizing = SplitSizing(c.srcSize, texts, c.lead, ui);
    EXPECT_EQ(texts.Size, c.sizeAfter) << c.name;
    EXPECT_EQ(texts.Count, c.countAfter) << c.name;
    EXPECT_EQ(sizing.PartSize, std::atoll(c.sizeAfter)) << c.name;
    EXPECT_EQ(sizing.PartCount, std::atoll(c.countAfter)) << c.name;
    EXPECT_EQ(sizing.CountRefused, c.refused) << c.name;
    // Only a refused count sends a message, a warning that the value must be above 0. Every other
    // case stays silent, even the unreadable "viel" under a leading size.
    ASSERT_EQ(ui.Records().size(), c.refused ? 1u : 0u) << c.name;
    if (c.refused) {
      EXPECT_EQ(ui.Records()[0].Instruction, "Fehlerhafte Eingabe.") << c.name;
      EXPECT_EQ(ui.Records()[0].Content, "Der Wert muss größer als 0 sein.") << c.name;
      EXPECT_EQ(ui.Records()[0].Kind, TMsgKind::Warning) << c.name;
    }
  }
}

// The window's split of a size text the rule cannot read names the text
// instead of reporting a missing size.
TEST(SplitSizing, AnUnreadableTypedSizeIsRefusedWithItsText) {
  // Under the Texts lead, a size text that the size rule cannot read sets SizeRefused and a part
  // size of 0. The message quotes the text itself.
  TScriptedInteraction ui;
  TSizeTexts texts{"10 Megs", "4"};
  const TPartSizing sizing = SplitSizing(5000, texts, TSizeLead::Texts, ui);
  EXPECT_TRUE(sizing.SizeRefused);
  EXPECT_EQ(sizing.PartSize, 0);
  ASSERT_EQ(ui.Records().size(), 1u);
  EXPECT_EQ(ui.Records()[0].Instruction, "Fehlerhafte Eingabe.");
  EXPECT_EQ(ui.Records()[0].Content.rfind("Die Teilgröße \"10 Megs\" wurde nicht verstanden.", 0),
            0u);
}

}  // namespace
}  // namespace kardomel
