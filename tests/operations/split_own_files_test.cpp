// SPDX-License-Identifier: GPL-3.0-or-later
// The split writes its own files only: a NAME.sh, NAME.sha256 or NAME.crc of
// the user's where the set's would go is replaced only after the overwrite
// question, and a source that carries a name of the set is never deleted as
// a leftover of an earlier set.
#include <gtest/gtest.h>

#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

constexpr int64_t kPart = 1000;

TEST(SplitOwnFiles, AUsersFileIsReplacedOnlyWhenTheUserAgrees) {
  const TFiles users = {{"film.sh", "#!/bin/sh\nrsync -a ~/Filme/ /media/backup/\n"},
                        {"film.sha256", "Notizen zum Schnitt\n"},
                        {"film.crc", "crc32=0\n"}};
  const TSetOptions shell{true, true, false, true}, sums{true, true, true, false},
      both{true, true, true, true}, neither;
  const struct {
    const char* name;
    TSetOptions options;
    std::vector<int> answers;        // to the overwrite questions, in order
    std::vector<std::string> asked;  // the files asked about
    bool split;
  } cases[] = {
      {"keeps the shell script", shell, {mrKeep}, {"film.sh"}, false},
      {"closes the question", shell, {mrCancel}, {"film.sh"}, false},
      {"keeps the second checksum file",
       sums,
       {mrOverwrite, mrKeep},
       {"film.sha256", "film.crc"},
       false},
      {"replaces all three",
       both,
       {mrOverwrite, mrOverwrite, mrOverwrite},
       {"film.sh", "film.sha256", "film.crc"},
       true},
      {"files the split does not write are not asked about", neither, {}, {}, true},
  };
  const std::string content = PatternBytes(2 * kPart + 500);
  for (const auto& c : cases) {
    TTempFolder at, fresh;
    for (const auto& [name, bytes] : users) WriteFile(at / name, bytes);
    TScriptedInteraction ui, quiet;
    for (int answer : c.answers) ui.Answer(TCall::Overwrite, answer);
    const TSplitResult result = SplitInto(at.Path(), "film.avi", content, kPart, c.options, ui);

    std::vector<std::string> asked;
    for (const TRecord& record : ui.Records())
      if (record.Call == TCall::Overwrite) asked.push_back(ExtractFileName(record.Content));
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(ui.Unused(), 0u) << c.name;
    EXPECT_FALSE(ui.Busy()) << c.name;
    if (!c.split) {
      EXPECT_EQ(result.Outcome, TOutcome::Cancelled) << c.name;
      EXPECT_TRUE(result.Files.empty()) << c.name;
      EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Hinweis."}) << c.name;
      EXPECT_NE(ui.Find("Hinweis.")->Content.find("film.avi wurde nicht geteilt."),
                std::string::npos);
      EXPECT_EQ(FilesIn(at.Path()), users) << c.name;
      continue;
    }
    EXPECT_EQ(result.Outcome, TOutcome::Done) << c.name;
    ASSERT_EQ(SplitInto(fresh.Path(), "film.avi", content, kPart, c.options, quiet).Outcome,
              TOutcome::Done);
    TFiles expected = FilesIn(fresh.Path());
    expected.insert(users.begin(), users.end());  // what the split did not write stays
    EXPECT_EQ(FilesIn(at.Path()), expected) << c.name;
  }
}

TEST(SplitOwnFiles, AnEarlierSetsMembersAreReplacedWithoutAQuestion) {
  const TSetOptions both{true, true, true, true};
  TTempFolder at, fresh;
  TScriptedInteraction earlier, ui;
  ASSERT_EQ(
      SplitInto(at.Path(), "film.mkv", PatternBytes(4 * kPart, 2), kPart, both, earlier).Outcome,
      TOutcome::Done);
  const std::string content = PatternBytes(2 * kPart + 500);
  EXPECT_EQ(SplitInto(at.Path(), "film.avi", content, kPart, both, ui).Outcome, TOutcome::Done);
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Datei wurde geteilt."});
  ASSERT_EQ(SplitInto(fresh.Path(), "film.avi", content, kPart, both, earlier).Outcome,
            TOutcome::Done);
  EXPECT_EQ(FilesIn(at.Path()), FilesIn(fresh.Path()));
}

// A file named like a higher part or a member of the set it is cut into:
// the earlier set's leftovers are cleared, the source stays whole.
TEST(SplitOwnFiles, TheSourceIsNoLeftoverOfAnEarlierSet) {
  const struct {
    const char* source;
    TSetOptions options;
  } cases[] = {
      {"film.006", {}},
      {"film.sha256", {true, true, false, false}},
      {"film.sh", {true, true, false, false}},
  };
  for (const auto& c : cases) {
    TTempFolder at;
    TScriptedInteraction quiet, ui;
    // An earlier set of six parts with every member names part 6 and holds
    // a checksum file and a script, all of which the new split would clear.
    ASSERT_EQ(SplitInto(at.Path(), "film.avi", PatternBytes(5 * kPart + 500, 2), kPart,
                        {true, true, true, true}, quiet)
                  .Outcome,
              TOutcome::Done);
    // The source, beside the set: a copy of the earlier member under its name.
    const std::string bytes = ReadFile(at / c.source);
    TSplitInput input = SplitInputFor(at / c.source, 100);
    Apply(c.options, input);
    ASSERT_EQ(RunSplit(input, *TEnv::Default(), ui).Outcome, TOutcome::Done) << c.source;
    EXPECT_EQ(ReadFile(at / c.source), bytes) << c.source;
  }
}

}  // namespace
}  // namespace kardomel::testing
