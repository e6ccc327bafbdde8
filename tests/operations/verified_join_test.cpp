// SPDX-License-Identifier: GPL-3.0-or-later
// The join of a set against what the files beside it say: one table over
// the checksum files a set has and the faults a set suffers, asserting that
// the refusal names the part (or file) at fault, that no result is left and
// that nothing is deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

#include "engine/checksum.h"
#include "engine/checksum_files.h"
#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

constexpr int64_t kPart = 1000;
constexpr int64_t kSize = 3 * kPart + 500;  // parts 1000, 1000, 1000, 500

enum class TFiles { Descriptor, Sha256, Crc, Nothing };
enum class TFault { None, Flipped, Short, Missing, StaleDescriptor, ExtraPart };

const char* FilesName(TFiles files) {
  switch (files) {
    case TFiles::Descriptor:
      return "descriptor only";
    case TFiles::Sha256:
      return "descriptor and .sha256";
    case TFiles::Crc:
      return ".crc only";
    case TFiles::Nothing:
      return "no file beside the parts";
  }
  return "";
}

// What the set holds after the split: the files of Files, every other
// member removed.
void KeepOnly(const TTempFolder& set, TFiles files) {
  std::remove((set / "film.bat").c_str());
  if (files != TFiles::Sha256) std::remove((set / "film.sha256").c_str());
  if (files != TFiles::Crc) std::remove((set / "film.crc").c_str());
  if (files == TFiles::Crc || files == TFiles::Nothing) std::remove((set / "film.KDM").c_str());
}

void Apply(const TTempFolder& set, TFault fault) {
  switch (fault) {
    case TFault::None:
      break;
    case TFault::Flipped: {
      std::string part = ReadFile(set / "film.002");
      part[123] = static_cast<char>(part[123] ^ 0x20);
      WriteFile(set / "film.002", part);
      break;
    }
    case TFault::Short: {
      const std::string part = ReadFile(set / "film.002");
      WriteFile(set / "film.002", part.substr(0, part.size() - 1));
      break;
    }
    case TFault::Missing:
      std::remove((set / "film.002").c_str());
      break;
    case TFault::StaleDescriptor:
      // From an earlier split of a longer file of the same name.
      WriteFile(set / "film.KDM", "mkv\r\n5\r\n" + std::to_string(kSize + kPart) + "\r\n");
      break;
    case TFault::ExtraPart:
      // Left over from that earlier split.
      WriteFile(set / "film.005", PatternBytes(kPart, 9));
      break;
  }
}

TEST(VerifiedJoinTest, RefusalsNameThePartAtFaultAndDeleteNothing) {
  // The text each cell's warning must contain; empty where the join goes
  // through (nothing beside the parts can show the fault).
  const struct {
    TFiles files;
    TFault fault;
    const char* named;
  } cases[] = {
      {TFiles::Descriptor, TFault::None, ""},
      {TFiles::Descriptor, TFault::Flipped, ""},
      {TFiles::Descriptor, TFault::Short, "Teildatei film.002 ist beschädigt."},
      {TFiles::Descriptor, TFault::Missing, "Teildatei film.002 fehlt."},
      {TFiles::Descriptor, TFault::StaleDescriptor, "film.004 ist beschädigt."},
      {TFiles::Descriptor, TFault::ExtraPart, ""},
      {TFiles::Sha256, TFault::None, ""},
      {TFiles::Sha256, TFault::Flipped, "Teildatei film.002 ist beschädigt."},
      {TFiles::Sha256, TFault::Short, "Teildatei film.002 ist beschädigt."},
      {TFiles::Sha256, TFault::Missing, "Teildatei film.002 fehlt."},
      {TFiles::Sha256, TFault::StaleDescriptor, "Die KDM-Datei film.KDM passt nicht"},
      {TFiles::Sha256, TFault::ExtraPart, ""},
      {TFiles::Crc, TFault::None, ""},
      {TFiles::Crc, TFault::Flipped, "Datei film.mkv ist beschädigt."},
      {TFiles::Crc, TFault::Short, "Teildatei film.002 ist beschädigt."},
      {TFiles::Crc, TFault::Missing, "Teildatei film.002 fehlt."},
      {TFiles::Crc, TFault::StaleDescriptor, "Die KDM-Datei film.KDM passt nicht"},
      {TFiles::Crc, TFault::ExtraPart, ""},
      {TFiles::Nothing, TFault::None, ""},
      {TFiles::Nothing, TFault::Flipped, ""},
      {TFiles::Nothing, TFault::Short, "Teildatei film.002 ist beschädigt."},
      {TFiles::Nothing, TFault::Missing, "Teildatei film.002 fehlt."},
      {TFiles::Nothing, TFault::StaleDescriptor, "film.004 ist beschädigt."},
      {TFiles::Nothing, TFault::ExtraPart, "Teildatei film.004 ist beschädigt."},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    const std::string name = std::string(FilesName(c.files)) + ", fault " + std::to_string(row);
    TTempFolder src, set;
    const std::string content = PatternBytes(kSize, 5);
    WriteFile(src / "film.mkv", content);
    TScriptedInteraction splitUi;
    TSplitInput split = SplitInputFor(src / "film.mkv", kPart, set.Path());
    split.Members.Checksums = true;
    ASSERT_EQ(RunSplit(split, *TEnv::Default(), splitUi).Outcome, TOutcome::Done) << name;
    KeepOnly(set, c.files);
    Apply(set, c.fault);
    const std::vector<std::string> before = ListNames(set.Path());
    std::vector<std::string> bytesBefore;
    for (const std::string& file : before) bytesBefore.push_back(ReadFile(set / file));

    TFaultEnv env;
    TScriptedInteraction ui;
    TJoinInput input =
        JoinInputFor(env, ui, set / "film.001", c.files == TFiles::Nothing ? "mkv" : "");
    input.DeleteParts = true;
    TJoinResult result = RunJoin(input, env, ui);

    if (*c.named == '\0') {
      EXPECT_EQ(result.Outcome, TOutcome::Done) << name;
      std::string expected = content;
      if (c.fault == TFault::Flipped) expected[kPart + 123] ^= 0x20;
      EXPECT_EQ(ReadFile(set / "film.mkv"), expected) << name;
      // The parts of the set are gone; one that does not belong to it stays.
      EXPECT_FALSE(FileExists(set / "film.001")) << name;
      EXPECT_EQ(FileExists(set / "film.005"), c.fault == TFault::ExtraPart) << name;
      continue;
    }
    EXPECT_EQ(result.Outcome, TOutcome::Refused) << name;
    std::string warnings;
    for (const TRecord& record : ui.Records()) {
      if (record.Kind == TMsgKind::Warning)
        warnings += record.Instruction + "\n" + record.Content + "\n";
    }
    EXPECT_NE(warnings.find(c.named), std::string::npos) << name << ":\n" << warnings;
    EXPECT_NE(warnings.find("nichts gelöscht"), std::string::npos) << name;
    EXPECT_EQ(ListNames(set.Path()), before) << name;
    for (size_t i = 0; i < before.size() && i < bytesBefore.size(); ++i)
      EXPECT_EQ(ReadFile(set / before[i]), bytesBefore[i]) << name << " " << before[i];
    EXPECT_FALSE(ui.Busy()) << name;
  }
}

// The split of film.mkv (kSize bytes, parts of kPart) with checksums into
// Set; returns the content.
std::string SplitWithChecksums(const TTempFolder& src, const TTempFolder& set) {
  const std::string content = PatternBytes(kSize, 5);
  WriteFile(src / "film.mkv", content);
  TScriptedInteraction splitUi;
  TSplitInput split = SplitInputFor(src / "film.mkv", kPart, set.Path());
  split.Members.Checksums = true;
  EXPECT_EQ(RunSplit(split, *TEnv::Default(), splitUi).Outcome, TOutcome::Done);
  return content;
}

// The .sha256 without the lines that name one of Names.
void DropLines(const TTempFolder& set, const std::vector<std::string>& names) {
  std::string kept;
  for (const TChecksumLine& line : ParseSha256File(ReadFile(set / "film.sha256"))) {
    if (std::find(names.begin(), names.end(), line.Name) == names.end())
      kept += line.Hex + "  " + line.Name + "\n";
  }
  WriteFile(set / "film.sha256", kept);
}

std::string Warnings(const TScriptedInteraction& ui) {
  std::string warnings;
  for (const TRecord& record : ui.Records()) {
    if (record.Kind == TMsgKind::Warning)
      warnings += record.Instruction + "\n" + record.Content + "\n";
  }
  return warnings;
}

TEST(VerifiedJoinTest, AChecksumFileThatIsNoEvidenceIsNamedAndKeepsTheParts) {
  // Each row spoils the checksum files of a split set; no .crc is left
  // unless the row writes one, so that a damaged part 2 goes unseen.
  const struct {
    const char* name;
    std::function<void(const TTempFolder&, TFaultEnv&)> spoil;
    bool flip;          // part 2 is damaged as well
    const char* named;  // the warning's text; "" where the set is verified
  } cases[] = {
      {"no read permission on the .sha256",
       [](const TTempFolder& set, TFaultEnv& env) { env.FailOpen(set / "film.sha256", EACCES); },
       true, "Die Prüfsummendatei film.sha256 ist nicht verwendbar: Sie konnte nicht gelesen"},
      {".sha256 larger than the reader's limit",
       [](const TTempFolder& set, TFaultEnv&) {
         WriteFile(set / "film.sha256",
                   ReadFile(set / "film.sha256") + "#" + std::string(1100000, 'x') + "\n");
       },
       true, "film.sha256 ist nicht verwendbar: Sie ist größer als 1024 KiB"},
      {"a line of the .sha256 is none",
       [](const TTempFolder& set, TFaultEnv&) {
         WriteFile(set / "film.sha256", ReadFile(set / "film.sha256") + "size=250000 bytes\n");
       },
       // Its good lines still count: a damaged part would be refused.
       false, "film.sha256 ist nicht verwendbar: Zeile 6 ist keine SHA-256-Prüfsummenzeile."},
      {".sha256 of another set",
       [](const TTempFolder& set, TFaultEnv&) {
         WriteFile(set / "film.sha256", Sha256Hex("x") + "  other.iso\n");
       },
       true, "film.sha256 ist nicht verwendbar: Sie nennt keine Datei dieses Teilesatzes."},
      {".crc with a size in words",
       [](const TTempFolder& set, TFaultEnv&) {
         std::remove((set / "film.sha256").c_str());
         WriteFile(set / "film.crc", "filename=film.mkv\r\nsize=3500 bytes\r\ncrc32=0A1B2C3D\r\n");
       },
       true, "film.crc ist nicht verwendbar: Die Größe nach size= ist keine Anzahl von Bytes."},
      {"unreadable .crc beside a good .sha256",
       [](const TTempFolder& set, TFaultEnv& env) {
         WriteFile(set / "film.crc", "filename=film.mkv\r\nsize=3500\r\ncrc32=0\r\n");
         env.FailOpen(set / "film.crc", EACCES);
       },
       false, "film.crc ist nicht verwendbar"},
      {"BSD tag lines, as sha256sum --tag writes them",
       [](const TTempFolder& set, TFaultEnv&) {
         std::string tagged;
         for (const TChecksumLine& line : ParseSha256File(ReadFile(set / "film.sha256")))
           tagged += "SHA256 (" + line.Name + ") = " + line.Hex + "\n";
         WriteFile(set / "film.sha256", tagged);
       },
       false, ""},
  };
  for (const auto& c : cases) {
    TTempFolder src, set;
    std::string content = SplitWithChecksums(src, set);
    std::remove((set / "film.crc").c_str());
    TFaultEnv env;
    c.spoil(set, env);
    if (c.flip) {
      std::string part = ReadFile(set / "film.002");
      part[5] ^= 0x20;
      WriteFile(set / "film.002", part);
      content[kPart + 5] ^= 0x20;
    }
    const std::vector<std::string> before = ListNames(set.Path());
    std::vector<std::string> bytesBefore;
    for (const std::string& file : before) bytesBefore.push_back(ReadFile(set / file));

    TScriptedInteraction ui;
    TJoinInput input = JoinInputFor(env, ui, set / "film.001");
    input.DeleteParts = true;
    TJoinResult result = RunJoin(input, env, ui);

    EXPECT_EQ(result.Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(ReadFile(set / "film.mkv"), content) << c.name;
    const std::string warnings = Warnings(ui);
    if (*c.named == '\0') {
      EXPECT_EQ(warnings, "") << c.name;
      EXPECT_EQ(ListNames(set.Path()), std::vector<std::string>{"film.mkv"}) << c.name;
      continue;
    }
    EXPECT_NE(warnings.find(c.named), std::string::npos) << c.name << ":\n" << warnings;
    EXPECT_NE(warnings.find("nicht geprüft; die Teildateien wurden nicht gelöscht."),
              std::string::npos)
        << c.name << ":\n"
        << warnings;
    EXPECT_FALSE(result.NotDeleted.empty()) << c.name;
    // Every file of the set stays as it was; the joined file comes beside it.
    std::vector<std::string> after = before;
    after.push_back("film.mkv");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(ListNames(set.Path()), after) << c.name;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(ReadFile(set / before[i]), bytesBefore[i]) << c.name << " " << before[i];
  }
}

TEST(VerifiedJoinTest, APartBeyondTheSha256sListIsJoinedAndChecked) {
  // The .sha256 lists parts 1 to 3 only; part 4 lies beside them. No .crc.
  const struct {
    const char* name;
    bool descriptor;
    bool wholeLine;  // the .sha256 keeps its line for film.mkv
    bool damage4;    // part 4 is damaged, its size unchanged
    TOutcome outcome;
    const char* named;  // a warning's text, "" for none
  } cases[] = {
      {"descriptor and whole line", true, true, false, TOutcome::Done, ""},
      {"whole line only", false, true, false, TOutcome::Done, ""},
      {"whole line, part 4 damaged", false, true, true, TOutcome::Refused,
       "Datei film.mkv ist beschädigt."},
      {"descriptor and whole line, part 4 damaged", true, true, true, TOutcome::Refused,
       "Datei film.mkv ist beschädigt."},
      // Nothing gives the count: the parts are counted, and the last one,
      // shorter than the others, ends the set.
      {"no whole line, no descriptor", false, false, false, TOutcome::Done,
       "film.sha256 nennt nur die Teile bis film.003"},
  };
  for (const auto& c : cases) {
    TTempFolder src, set;
    std::string content = SplitWithChecksums(src, set);
    std::remove((set / "film.crc").c_str());
    std::remove((set / "film.bat").c_str());
    if (!c.descriptor) std::remove((set / "film.KDM").c_str());
    DropLines(set, c.wholeLine ? std::vector<std::string>{"film.004"}
                               : std::vector<std::string>{"film.004", "film.mkv"});
    if (c.damage4) {
      std::string part = ReadFile(set / "film.004");
      part[7] ^= 1;
      WriteFile(set / "film.004", part);
    }
    const std::vector<std::string> before = ListNames(set.Path());

    TFaultEnv env;
    TScriptedInteraction ui;
    TJoinInput input = JoinInputFor(env, ui, set / "film.001", c.descriptor ? "" : "mkv");
    input.DeleteParts = true;
    TJoinResult result = RunJoin(input, env, ui);

    EXPECT_EQ(result.Outcome, c.outcome) << c.name;
    const std::string warnings = Warnings(ui);
    if (*c.named) {
      EXPECT_NE(warnings.find(c.named), std::string::npos) << c.name << ":\n" << warnings;
    } else {
      EXPECT_EQ(warnings, "") << c.name;
    }
    if (c.outcome != TOutcome::Done) {
      EXPECT_EQ(ListNames(set.Path()), before) << c.name;
      continue;
    }
    // All four parts, never a file cut after part 3.
    EXPECT_EQ(ReadFile(set / "film.mkv"), content) << c.name;
    // Part 4 is a member: it goes with the others.
    EXPECT_EQ(ListNames(set.Path()), std::vector<std::string>{"film.mkv"}) << c.name;
  }
}

TEST(VerifiedJoinTest, NumbersNoSetCanHaveAreRefusedBeforeAnyArithmetic) {
  // Counts and sizes from a descriptor or .crc at and beyond the limits of
  // their types: refused, nothing written or deleted (and under the
  // sanitizer build, no signed overflow on the way).
  const struct {
    const char* name;
    const char* kdm;  // "" for none
    const char* crc;  // "" for none
    const char* named;
  } cases[] = {
      {"count 2147483647", "mkv\r\n2147483647\r\n3500\r\n", "",
       "Die KDM-Datei film.KDM ist ungültig."},
      {"count 4294967295 (-1 in 32 bits)", "mkv\r\n4294967295\r\n3500\r\n", "",
       "Die KDM-Datei film.KDM ist ungültig."},
      {"count 1000", "mkv\r\n1000\r\n3500\r\n", "", "ein Teilesatz hat 1 bis 999 Teile"},
      {"size -9223372036854775808", "mkv\r\n4\r\n-9223372036854775808\r\n", "",
       "Sie nennt eine negative Größe"},
      {"no parts but bytes", "mkv\r\n0\r\n3500\r\n", "", "Sie nennt 0 Teile, aber 3500 Bytes."},
      {"size 9223372036854775807", "mkv\r\n4\r\n9223372036854775807\r\n", "",
       "Die KDM-Datei film.KDM passt nicht zum Teilesatz."},
      {"999 parts and size 9223372036854775807", "mkv\r\n999\r\n9223372036854775807\r\n", "",
       "Die KDM-Datei film.KDM passt nicht zum Teilesatz."},
      {".crc size 9223372036854775807", "",
       "filename=film.mkv\r\nsize=9223372036854775807\r\ncrc32=0\r\n",
       "wären das mehr als 999 Teile"},
      {".crc size for 1000 parts", "", "filename=film.mkv\r\nsize=999001\r\ncrc32=0\r\n",
       "Die Datei film.crc passt nicht zum Teilesatz."},
  };
  for (const auto& c : cases) {
    TTempFolder set;
    WriteSet(set / "film.mkv", PatternBytes(kSize, 4), kPart);
    if (*c.kdm) WriteFile(set / "film.KDM", c.kdm);
    if (*c.crc) WriteFile(set / "film.crc", c.crc);
    const std::vector<std::string> before = ListNames(set.Path());

    TFaultEnv env;
    TScriptedInteraction ui;
    TJoinInput input = JoinInputFor(env, ui, set / "film.001");
    input.DeleteParts = true;
    EXPECT_EQ(RunJoin(input, env, ui).Outcome, TOutcome::Refused) << c.name;
    const std::string warnings = Warnings(ui);
    EXPECT_NE(warnings.find(c.named), std::string::npos) << c.name << ":\n" << warnings;
    EXPECT_NE(warnings.find("nichts gelöscht"), std::string::npos) << c.name;
    EXPECT_EQ(ListNames(set.Path()), before) << c.name;
    EXPECT_EQ(JoinedParts(set / "film.mkv", 4), PatternBytes(kSize, 4)) << c.name;
  }
}

TEST(VerifiedJoinTest, CountedPartsWarnAndKeepASetThatMayGoOn) {
  // Without a file that gives the count, parts on a further disk cannot be
  // told from the end of the set: a last part as large as the others keeps
  // the parts, a shorter one lets them go.
  const struct {
    const char* name;
    int64_t size;
    bool deleted;
  } cases[] = {
      {"last part shorter", 2 * kPart + 1, true},
      {"last part full", 3 * kPart, false},
  };
  for (const auto& c : cases) {
    TTempFolder set;
    const int32_t count = WriteSet(set / "film.x", PatternBytes(c.size), kPart);
    TFaultEnv env;
    TScriptedInteraction ui;
    TJoinInput input = JoinInputFor(env, ui, set / "film.001", "mkv");
    input.DeleteParts = true;
    TJoinResult result = RunJoin(input, env, ui);
    EXPECT_EQ(result.Outcome, TOutcome::Done) << c.name;
    const TRecord* warning = ui.Find("Anzahl der Teile nicht geprüft.");
    ASSERT_NE(warning, nullptr) << c.name;
    EXPECT_EQ(warning->Kind, TMsgKind::Warning) << c.name;
    EXPECT_EQ(warning->Buttons, static_cast<unsigned>(mbOK)) << c.name;
    EXPECT_EQ(FileExists(PartPath(set / "film.x", count)), !c.deleted) << c.name;
    EXPECT_EQ(result.NotDeleted.empty(), c.deleted) << c.name;
  }
}

TEST(VerifiedJoinTest, APartFromTheNextDiskIsCheckedWhenItArrives) {
  TTempFolder src, set;
  const std::string content = PatternBytes(kSize, 3);
  WriteFile(src / "film.mkv", content);
  TScriptedInteraction splitUi;
  TSplitInput split = SplitInputFor(src / "film.mkv", kPart, set.Path());
  split.Members.Checksums = true;
  ASSERT_EQ(RunSplit(split, *TEnv::Default(), splitUi).Outcome, TOutcome::Done);
  const std::string part4 = ReadFile(set / "film.004");
  std::remove((set / "film.004").c_str());
  TFaultEnv env;
  TScriptedInteraction ui;
  TJoinInput input = JoinInputFor(env, ui, set / "film.001");
  // The next disk brings part 4 damaged.
  ui.Answer(TCall::Message, mrOk, [&] {
    std::string damaged = part4;
    damaged[7] ^= 1;
    WriteFile(set / "film.004", damaged);
  });
  input.DeleteParts = true;
  TJoinResult result = RunJoin(input, env, ui);
  EXPECT_EQ(result.Outcome, TOutcome::Refused);
  ASSERT_NE(ui.Find("Teildatei film.004 ist beschädigt."), nullptr);
  EXPECT_FALSE(FileExists(set / "film.mkv"));
  EXPECT_TRUE(FileExists(set / "film.001"));
}

TEST(VerifiedJoinTest, AFileNamedLikeAMemberIsRebuiltAndKept) {
  // install.sh split without shell script, notes.crc without checksums:
  // the rebuilt file carries a member's name and must survive --delete.
  for (const char* name : {"install.sh", "notes.crc", "list.sha256"}) {
    TTempFolder set;
    const std::string content = PatternBytes(2500, 6);
    WriteFile(set / name, content);
    TScriptedInteraction splitUi;
    ASSERT_EQ(RunSplit(SplitInputFor(set / name, 1000), *TEnv::Default(), splitUi).Outcome,
              TOutcome::Done)
        << name;
    std::remove((set / name).c_str());
    TFaultEnv env;
    TScriptedInteraction ui;
    TJoinInput input = JoinInputFor(env, ui, PartPath(set / name, 1));
    input.DeleteParts = true;
    EXPECT_EQ(RunJoin(input, env, ui).Outcome, TOutcome::Done) << name;
    EXPECT_EQ(ReadFile(set / name), content) << name;
    EXPECT_EQ(ListNames(set.Path()), std::vector<std::string>{name}) << name;
  }
}

TEST(VerifiedJoinTest, TheSha256NamesTheFileOfASetWithoutDescriptor) {
  TTempFolder src, set;
  const std::string content = PatternBytes(2500, 6);
  WriteFile(src / "clip.webm", content);
  TScriptedInteraction splitUi;
  TSplitInput split = SplitInputFor(src / "clip.webm", 1000, set.Path());
  split.Members.Checksums = true;
  split.Members.Descriptor = false;
  ASSERT_EQ(RunSplit(split, *TEnv::Default(), splitUi).Outcome, TOutcome::Done);
  std::remove((set / "clip.crc").c_str());
  TFaultEnv env;
  TScriptedInteraction ui;
  EXPECT_EQ(RunJoin(JoinInputFor(env, ui, set / "clip.002"), env, ui).Outcome, TOutcome::Done);
  EXPECT_EQ(ReadFile(set / "clip.webm"), content);
  EXPECT_EQ(ui.Find("Anzahl der Teile nicht geprüft."), nullptr);
}

}  // namespace
}  // namespace kardomel::testing
