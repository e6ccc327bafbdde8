// SPDX-License-Identifier: GPL-3.0-or-later
// The members as the split writes them are recognised as naming exactly
// their set, whatever the names hold; a file changed in any way that
// matters, or with anything of the user's in it, names no set.
#include "engine/set_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/checksum_files.h"
#include "engine/rejoin_script.h"
#include "engine/shell_script.h"
#include "engine/split_set.h"
#include "fakes/temp_folder.h"
#include "support/part_number.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

using testing::TTempFolder;
using testing::WriteFile;

TSetNames SetOf(const std::string& stem, const std::string& ext, int32_t count) {
  TSetNames set;
  for (int32_t p = 1; p <= count; ++p) set.Parts.push_back(stem + "." + FormatPartNumber(p));
  set.Whole = stem + ext;
  set.Size = 1000 * count - 1;
  return set;
}

// Each member of Set as the split writes it.
std::string Written(TMemberKind kind, const TSetNames& set) {
  switch (kind) {
    case TMemberKind::Descriptor:
      return ExtractFileExt(set.Whole).substr(ExtractFileExt(set.Whole).empty() ? 0 : 1) + "\r\n" +
             std::to_string(set.Parts.size()) + "\r\n" + std::to_string(set.Size) + "\r\n";
    case TMemberKind::Batch:
      return RejoinScriptText("www.example.org", CopyLines(set.Parts, set.Whole));
    case TMemberKind::ShellScript:
      return ShellScriptText(set.Parts, set.Whole, ChangeFileExt(set.Whole, ".sha256"));
    case TMemberKind::Sha256: {
      std::vector<TChecksumLine> lines;
      for (const std::string& part : set.Parts) lines.push_back({std::string(64, 'a'), part});
      lines.push_back({std::string(64, 'b'), set.Whole});
      return FormatSha256File(lines);
    }
    case TMemberKind::Crc:
      return FormatCrcFile({set.Whole, set.Size, 0xCAFE});
  }
  return "";
}

constexpr TMemberKind kKinds[] = {TMemberKind::Descriptor, TMemberKind::Batch,
                                  TMemberKind::ShellScript, TMemberKind::Sha256, TMemberKind::Crc};

std::optional<TNamedSet> ReadAs(const TTempFolder& dir, const std::string& stem, TMemberKind kind,
                                const std::string& bytes) {
  const std::string path = dir / (stem + MemberExtension(kind));
  WriteFile(path, bytes);
  return ReadMemberFile(*TEnv::Default(), path, kind);
}

TEST(SetMembers, WhatTheSplitWritesNamesExactlyItsSet) {
  const struct {
    const char* stem;
    const char* ext;
    int32_t count;
  } sets[] = {
      {"film", ".avi", 3}, {"it's 100%", ".txt", 2},  // quote for sh, percent for the batch file
      {"Grüße", "", 4},    // code page 850 in the batch file, no extension
      {"-n", ".x", 2},     // an option's look-alike
      {"v", ".bin", 999},  // copy lines over several lines
  };
  for (const auto& s : sets) {
    TTempFolder dir;
    const TSetNames set = SetOf(s.stem, s.ext, s.count);
    for (TMemberKind kind : kKinds) {
      const std::string at = std::string(s.stem) + MemberExtension(kind);
      const std::optional<TNamedSet> named = ReadAs(dir, s.stem, kind, Written(kind, set));
      ASSERT_TRUE(named.has_value()) << at;
      EXPECT_TRUE(NamesExactly(*named, kind, set)) << at;
      EXPECT_EQ(HighestPartOfStem(*named, s.stem), kind == TMemberKind::Crc ? 0 : s.count) << at;
      // The same set with one part more, or rebuilding another file, is
      // another set.
      // (A checksum list may name fewer parts than the set has.)
      if (kind != TMemberKind::Sha256) {
        EXPECT_FALSE(NamesExactly(*named, kind, SetOf(s.stem, s.ext, s.count + 1))) << at;
      }
      EXPECT_FALSE(NamesExactly(*named, kind, SetOf(s.stem, ".other", s.count))) << at;
      EXPECT_EQ(HighestPartOfStem(*named, std::string(s.stem) + "x"), -1) << at;
    }
  }
}

TEST(SetMembers, AnythingOfTheUsersInItNamesNoSet) {
  const TSetNames set = SetOf("film", ".avi", 3);
  const struct {
    const char* name;
    TMemberKind kind;
    std::string bytes;
  } cases[] = {
      {"shell script with a line added", TMemberKind::ShellScript,
       Written(TMemberKind::ShellScript, set) + "rm -rf \"$HOME\"/tmp\n"},
      {"user's own shell script", TMemberKind::ShellScript, "#!/bin/sh\ncat film.001\n"},
      {"batch file with a command added", TMemberKind::Batch,
       Written(TMemberKind::Batch, set) + "del *.*\r\n"},
      {"batch file without the fixed lines", TMemberKind::Batch,
       "echo off\r\npause\r\ncopy /b \"film.001\" + \"film.002\" + \"film.003\" \"film.avi\"\r\n"},
      {"checksum file with a note", TMemberKind::Sha256,
       Written(TMemberKind::Sha256, set) + "geprüft am 1.5.\n"},
      {"no checksum line", TMemberKind::Sha256, "Prüfsummen kommen später.\n"},
      {"empty checksum file", TMemberKind::Sha256, ""},
      {".crc with a note", TMemberKind::Crc, Written(TMemberKind::Crc, set) + "von Tom\r\n"},
      {"descriptor with a fourth line", TMemberKind::Descriptor, "avi\r\n3\r\n2999\r\nx\r\n"},
      {"descriptor counting no part", TMemberKind::Descriptor, "avi\r\n0\r\n0\r\n"},
  };
  for (const auto& c : cases) {
    TTempFolder dir;
    EXPECT_EQ(ReadAs(dir, "film", c.kind, c.bytes), std::nullopt) << c.name;
  }
}

TEST(SetMembers, AChecksumListNamingOtherFilesIsNoSetsOfTheName) {
  TTempFolder dir;
  const std::optional<TNamedSet> named = ReadAs(
      dir, "film", TMemberKind::Sha256,
      FormatSha256File({{std::string(64, 'a'), "film.001"}, {std::string(64, 'a'), "urlaub.jpg"}}));
  ASSERT_TRUE(named.has_value());
  EXPECT_FALSE(NamesExactly(*named, TMemberKind::Sha256, SetOf("film", ".avi", 3)));
  EXPECT_EQ(HighestPartOfStem(*named, "film"), -1);
  // FILM's parts are not film's.
  EXPECT_EQ(HighestPartOfStem(*ReadAs(dir, "FILM", TMemberKind::Sha256,
                                      Written(TMemberKind::Sha256, SetOf("FILM", ".avi", 2))),
                              "film"),
            -1);
}

}  // namespace
}  // namespace kardomel
