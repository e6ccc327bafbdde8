// SPDX-License-Identifier: GPL-3.0-or-later
// The join of sets that arrive prepared to do harm, or just unlucky: an
// extension that is a path or hides a NUL, links and second names at the
// destination, a pipe among the parts, an existing file and a part missing,
// files beside the parts that only look like members, another set whose
// name differs in letter case, the leftovers of an earlier split.
// Whatever the set holds, no file outside the destination is touched, an
// existing file is replaced only by a complete one, and a refusal writes and
// deletes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/shell_script.h"
#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

constexpr int64_t kPart = 1000;

struct TPlaces {
  std::string Set;      // the set's folder, also the destination
  std::string Outside;  // a folder beside it with the user's other files
};

bool IsRegular(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// Names of temporary files (hidden ones) in Folder.
std::vector<std::string> Hidden(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : ListNames(folder))
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

TEST(HostileJoin, NeverWritesOutsideNorLosesWhatTheUserHad) {
  const struct {
    const char* name;
    std::string ext;  // line 1 of the descriptor file
    std::function<void(const TPlaces&)> prepare;
    bool overwrite;      // the overwrite question comes and is answered yes
    bool waitCancelled;  // a part is waited for and the wait cancelled
    TOutcome outcome;
    const char* message;  // the last message shown
  } cases[] = {
      {"NUL in the extension",
       std::string("bat\0", 4),
       {},
       false,
       false,
       TOutcome::Refused,
       "Ungültige Dateiendung."},
      {"slash climbing out", "x/../../outside/escape",
       [](const TPlaces& at) { ASSERT_EQ(::mkdir((at.Set + "r.x").c_str(), 0700), 0); }, false,
       false, TOutcome::Refused, "Ungültige Dateiendung."},
      {"dots only", "..", {}, false, false, TOutcome::Refused, "Ungültige Dateiendung."},
      {"control character", "a\tb", {}, false, false, TOutcome::Refused, "Ungültige Dateiendung."},
      // Windows-1252 holds one format character, the soft hyphen.
      {"soft hyphen",
       "do\xAD"
       "c",
       {},
       false,
       false,
       TOutcome::Refused,
       "Ungültige Dateiendung."},
      // A .crc's name is UTF-8: the extension "<RLO>gpj" is shown as jpg.
      {"right-to-left override in the .crc's name", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::unlink((at.Set + "r.KDM").c_str()), 0);
         WriteFile(at.Set + "r.crc", "filename=r.\u202Egpj\r\nsize=3000\r\ncrc32=0\r\n");
       },
       false, false, TOutcome::Refused, "Ungültige Dateiendung."},
      // Refused before the overwrite question and before any byte is copied.
      {"folder at the destination", "doc",
       [](const TPlaces& at) { ASSERT_EQ(::mkdir((at.Set + "r.doc").c_str(), 0700), 0); }, false,
       false, TOutcome::Refused, "Ungültiges Ziel."},
      {"link to a folder at the destination", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::symlink(at.Outside.c_str(), (at.Set + "r.doc").c_str()), 0);
       },
       false, false, TOutcome::Refused, "Ungültiges Ziel."},
      {"link at the destination", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::symlink((at.Outside + "victim").c_str(), (at.Set + "r.doc").c_str()), 0);
       },
       true, false, TOutcome::Done, "Teildateien zusammengesetzt."},
      {"dangling link at the destination", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::symlink((at.Outside + "new").c_str(), (at.Set + "r.doc").c_str()), 0);
       },
       true, false, TOutcome::Done, "Teildateien zusammengesetzt."},
      {"second name of another file at the destination", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::link((at.Outside + "victim").c_str(), (at.Set + "r.doc").c_str()), 0);
       },
       true, false, TOutcome::Done, "Teildateien zusammengesetzt."},
      {"pipe as a part", "doc",
       [](const TPlaces& at) {
         ASSERT_EQ(::unlink((at.Set + "r.002").c_str()), 0);
         ASSERT_EQ(::mkfifo((at.Set + "r.002").c_str(), 0600), 0);
       },
       false, false, TOutcome::Refused, "Keine gewöhnliche Datei."},
      {"existing file and a part missing", "doc",
       [](const TPlaces& at) {
         WriteFile(at.Set + "r.doc", "the user's old file");
         ASSERT_EQ(::unlink((at.Set + "r.003").c_str()), 0);
       },
       true, true, TOutcome::Cancelled, "Kardomel wartet."},
  };
  const std::string content = PatternBytes(3 * kPart);
  for (const auto& c : cases) {
    TTempFolder holder;
    const TPlaces at{holder / "set/", holder / "outside/"};
    ASSERT_EQ(::mkdir(at.Set.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at.Outside.c_str(), 0700), 0);
    WriteFile(at.Outside + "victim", "someone else's file");
    WriteSet(at.Set + "r.x", content, kPart);
    WriteFile(at.Set + "r.KDM", c.ext + "\r\n3\r\n3000\r\n");
    const std::string batch = BatchFor(at.Set + "r.x", 3, "r.doc");
    WriteFile(at.Set + "r.bat", batch);
    if (c.prepare) c.prepare(at);
    const auto setBefore = ListNames(at.Set);
    const std::string oldFile = ReadFile(at.Set + "r.doc");

    TScriptedInteraction ui;
    if (c.overwrite) ui.Answer(TCall::Overwrite, mrOverwrite);
    if (c.waitCancelled) ui.Answer(TCall::Message, mrCancel);
    TJoinInput input = JoinInputFor(*TEnv::Default(), ui, at.Set + "r.KDM");
    input.DeleteParts = true;
    TJoinResult result = RunJoin(input, *TEnv::Default(), ui);

    EXPECT_EQ(result.Outcome, c.outcome) << c.name;
    ASSERT_FALSE(ui.Instructions().empty()) << c.name;
    EXPECT_EQ(ui.Instructions().back(), c.message) << c.name;
    EXPECT_EQ(ui.Unused(), 0u) << c.name;
    EXPECT_FALSE(ui.Busy()) << c.name;
    EXPECT_EQ(ListNames(at.Outside), std::vector<std::string>{"victim"}) << c.name;
    EXPECT_EQ(ReadFile(at.Outside + "victim"), "someone else's file") << c.name;
    EXPECT_EQ(ListNames(holder.Path()), (std::vector<std::string>{"outside", "set"})) << c.name;
    EXPECT_TRUE(Hidden(at.Set).empty()) << c.name;
    if (c.outcome == TOutcome::Done) {
      EXPECT_TRUE(IsRegular(at.Set + "r.doc")) << c.name;
      EXPECT_EQ(ReadFile(at.Set + "r.doc"), content) << c.name;
      EXPECT_EQ(ListNames(at.Set), std::vector<std::string>{"r.doc"}) << c.name;
    } else {
      EXPECT_EQ(ListNames(at.Set), setBefore) << c.name;
      EXPECT_EQ(ReadFile(at.Set + "r.doc"), oldFile) << c.name;
      EXPECT_EQ(ReadFile(at.Set + "r.001"), content.substr(0, kPart)) << c.name;
      EXPECT_EQ(ReadFile(at.Set + "r.bat"), batch) << c.name;
    }
  }
}

// Set "film" (or "FILM") of three parts, the last one shorter, joined from
// its first part with --delete beside files that only look like members:
// the user's own, another set whose name differs in letter case. What the
// folder holds afterwards is what it held before, without the parts and
// the members named, and with the rebuilt file.
TEST(HostileJoin, DeleteTakesOnlyWhatNamesTheSet) {
  const TSetOptions plain, bare{false, true}, full{true, true, true, true};
  const std::string other = PatternBytes(2 * kPart + 200, 7);
  auto otherSet = [other](const std::string& name) {
    return [other, name](const std::string& at) {
      TScriptedInteraction quiet;
      ASSERT_EQ(SplitInto(at, name, other, kPart, {true, true, true, true}, quiet).Outcome,
                TOutcome::Done);
    };
  };
  const struct {
    const char* name;
    const char* stem;  // of the set joined
    TSetOptions options;
    std::function<void(const std::string&)> prepare;
    const char* typed;                 // the extension typed, for want of a descriptor
    std::vector<std::string> members;  // besides the parts
    bool partsGo = true;               // else the join warns and deletes nothing
  } cases[] = {
      {"user's own script",
       "film",
       plain,
       [](const std::string& at) {
         WriteFile(at + "film.sh", "#!/bin/sh\nrm -f \"$HOME\"/.cache/thumbs/*\n");
       },
       "",
       {"film.KDM", "film.bat"}},
      {"a script for part of the set",
       "film",
       plain,
       [](const std::string& at) {
         WriteFile(at + "film.sh", ShellScriptText({"film.001", "film.002"}, "film.avi", ""));
       },
       "",
       {"film.KDM", "film.bat"}},
      // Checksum files that prove nothing are named in a warning, and then
      // nothing at all is deleted.
      {"user's notes and checksum-less file",
       "film",
       plain,
       [](const std::string& at) {
         WriteFile(at + "film.crc", "Notizen: Schnitt ab 0:42\n");
         WriteFile(at + "film.sha256", "Prüfsummen kommen später.\n");
       },
       "",
       {},
       false},
      {"checksums of other files",
       "film",
       plain,
       [](const std::string& at) {
         WriteFile(at + "film.sha256", std::string(64, 'a') + "  urlaub.jpg\n");
       },
       "",
       {},
       false},
      {"the set's own members as the split wrote them",
       "film",
       full,
       {},
       "",
       {"film.KDM", "film.bat", "film.crc", "film.sh", "film.sha256"}},
      {"FILM's set beside film's without descriptor",
       "film",
       bare,
       otherSet("FILM.mkv"),
       "avi",
       {"film.bat"}},
      {"film's set beside FILM's without descriptor",
       "FILM",
       bare,
       otherSet("film.mkv"),
       "avi",
       {"FILM.bat"}},
      {"film's set beside FILM's, both complete",
       "film",
       full,
       otherSet("FILM.mkv"),
       "",
       {"film.KDM", "film.bat", "film.crc", "film.sh", "film.sha256"}},
      {"a lone descriptor in another case is the set's",
       "film",
       plain,
       [](const std::string& at) {
         ASSERT_EQ(::rename((at + "film.KDM").c_str(), (at + "FILM.KDM").c_str()), 0);
       },
       "",
       {"FILM.KDM", "film.bat"}},
  };
  const std::string content = PatternBytes(2 * kPart + 500);
  for (const auto& c : cases) {
    TTempFolder at;
    const std::string stem = c.stem;
    TScriptedInteraction ui;
    ASSERT_EQ(SplitInto(at.Path(), stem + ".avi", content, kPart, c.options, ui).Outcome,
              TOutcome::Done)
        << c.name;
    if (c.prepare) c.prepare(at.Path());
    TFiles expected = FilesIn(at.Path());
    if (c.partsGo)
      for (const char* part : {".001", ".002", ".003"}) expected.erase(stem + part);
    for (const std::string& member : c.members) expected.erase(member);
    expected[stem + ".avi"] = content;

    TJoinInput input = JoinInputFor(*TEnv::Default(), ui, at / (stem + ".001"), c.typed);
    input.DeleteParts = true;
    EXPECT_EQ(RunJoin(input, *TEnv::Default(), ui).Outcome, TOutcome::Done) << c.name;
    if (c.partsGo) {
      const TRecord* done = ui.Find("Teildateien zusammengesetzt.");
      EXPECT_TRUE(done && done->Content == at / (stem + ".avi wurde zusammengesetzt.\rDie "
                                                        "Teildateien wurden gelöscht."))
          << c.name;
    } else {
      EXPECT_TRUE(ui.Find("Prüfsummendatei nicht verwendbar.") ||
                  ui.Find("Prüfsummendateien nicht verwendbar."))
          << c.name;
    }
    EXPECT_EQ(FilesIn(at.Path()), expected) << c.name;
  }
}

// The file split again into fewer parts, with other members, the old set
// lying where the new one goes: afterwards the folder holds exactly what a
// split into an empty folder writes, and the new set joins and deletes
// cleanly even without its descriptor. Only higher parts that nothing of
// the old set names stay, and a warning names them.
TEST(HostileJoin, ASplitAgainLeavesNothingOfTheEarlierSet) {
  const TSetOptions plain, none{false, false}, sums{false, false, true},
      sh{false, false, false, true}, bat{false, true}, full{true, true, true, true};
  const struct {
    const char* name;
    const char* earlierName;  // the file split first
    TSetOptions earlier, later;
    bool warned;  // the higher parts stay
  } cases[] = {
      {"the descriptor names the higher parts", "film.avi", plain, plain, false},
      {"the checksum files name them and go", "film.avi", sums, none, false},
      {"the shell script names them and goes", "film.avi", sh, none, false},
      {"the rejoin script names them and goes", "film.avi", bat, none, false},
      {"a descriptor not written again goes", "film.avi", plain, bat, false},
      {"all members again", "film.avi", full, full, false},
      {"an earlier set of another file of the name", "film.mkv", full, sums, false},
      {"nothing names them", "film.avi", none, none, true},
  };
  const std::string old = PatternBytes(5 * kPart + 700, 3);
  const std::string content = PatternBytes(2 * kPart + 500);
  for (const auto& c : cases) {
    TTempFolder at, fresh, rebuilt;
    TScriptedInteraction quiet, ui;
    ASSERT_EQ(SplitInto(at.Path(), c.earlierName, old, kPart, c.earlier, quiet).Outcome,
              TOutcome::Done)
        << c.name;
    ASSERT_EQ(SplitInto(at.Path(), "film.avi", content, kPart, c.later, ui).Outcome, TOutcome::Done)
        << c.name;
    ASSERT_EQ(SplitInto(fresh.Path(), "film.avi", content, kPart, c.later, quiet).Outcome,
              TOutcome::Done)
        << c.name;
    TFiles expected = FilesIn(fresh.Path());
    const TRecord* warning = ui.Find("Dateien einer früheren Teilung.");
    if (c.warned) {
      for (const char* part : {"film.004", "film.005", "film.006"})
        expected[part] = ReadFile(at / part);
      ASSERT_NE(warning, nullptr) << c.name;
      EXPECT_NE(warning->Content.find("\rfilm.004\rfilm.005\rfilm.006\r"), std::string::npos)
          << warning->Content;
      EXPECT_EQ(warning->Kind, TMsgKind::Warning);
    } else {
      EXPECT_EQ(warning, nullptr) << c.name;
    }
    EXPECT_EQ(FilesIn(at.Path()), expected) << c.name;
    if (c.warned) continue;

    // Without its descriptor the set is counted: nothing of the old one may
    // be among the parts.
    TJoinInput input = JoinInputFor(*TEnv::Default(), quiet, at / "film.001", "avi");
    input.SameDir = false;
    input.DestFolder = rebuilt.Path();
    input.DeleteParts = true;
    EXPECT_EQ(RunJoin(input, *TEnv::Default(), quiet).Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(FilesIn(rebuilt.Path()), (TFiles{{"film.avi", content}})) << c.name;
    EXPECT_EQ(FilesIn(at.Path()), TFiles{}) << c.name;
  }
}

}  // namespace
}  // namespace kardomel::testing
