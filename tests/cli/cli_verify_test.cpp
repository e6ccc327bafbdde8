// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli with verified sets: split --checksums and --sh, verify and
// its exit code, and the join of a set with a gap as a new user tried it.
#include "app/cli/cli_verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "cli_helpers.h"
#include "engine/checksum_files.h"
#include "fakes/fault_env.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Matches a fragment, not a whole line, so other lines the CLI prints don't affect a check;
// fragments ending in "\n" also pin where a line ends.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test gets a fresh temporary folder, a new source file in it and its own fault environment.
class CliVerifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = tmp / "big.bin";
    // Five MiB plus 77 bytes, so "--size 1MB" always gives six parts, the last one short; the
    // checksum test later rebuilds the same bytes with the same call to compare the joined result.
    WriteFile(source, PatternBytes(5 * 1048576 + 77, 3));
  }
  // Passes the fixture's env, so faults set on it stay for every later run; a test that needs a
  // clean fault set per run calls Cli with its own TFaultEnv.
  TCliRun Run(const std::vector<std::string>& args) { return Cli(args, env); }

  TTempFolder tmp;
  std::string source;
  TFaultEnv env;
};

TEST_F(CliVerifyTest, VerifyNamesEachPartsStateAndExitsZeroOnlyWhenAllAreRight) {
  ASSERT_EQ(Run({"split", "--size", "1MB", "--checksums", "--sh", source}).Code, kExitDone);
  for (const char* member : {"big.sha256", "big.crc", "big.sh", "big.KDM", "big.006"})
    EXPECT_TRUE(FileExists(tmp / member)) << member;

  // Verify may start from any member of the set: here part 4, below the descriptor.
  TCliRun good = Run({"verify", tmp / "big.004"});
  EXPECT_EQ(good.Code, kExitDone) << good.Err;
  EXPECT_TRUE(Has(good.Out, "big.001: in Ordnung\n")) << good.Out;
  EXPECT_TRUE(Has(good.Out, "big.006: in Ordnung\n")) << good.Out;
  EXPECT_TRUE(Has(good.Out, "big.bin (ganze Datei): in Ordnung\n")) << good.Out;

  std::string part = ReadFile(tmp / "big.003");
  // Flipping one bit at offset 1000 keeps the size, so only the checksum can show the damage.
  part[1000] ^= 0x40;
  WriteFile(tmp / "big.003", part);
  // With one damaged and one missing part, the test expects the damaged exit code.
  std::remove((tmp / "big.005").c_str());
  TCliRun bad = Run({"verify", tmp / "big.KDM"});
  EXPECT_EQ(bad.Code, kExitPartDamaged);
  EXPECT_TRUE(Has(bad.Out, "big.002: in Ordnung\n")) << bad.Out;
  EXPECT_TRUE(Has(bad.Out, "big.003: beschädigt")) << bad.Out;
  EXPECT_TRUE(Has(bad.Out, "big.005: fehlt\n")) << bad.Out;
  // Verifying changes nothing.
  EXPECT_EQ(ReadFile(tmp / "big.003"), part);
}

TEST_F(CliVerifyTest, VerifyWithoutChecksumsCannotVouchForTheContent) {
  ASSERT_EQ(Run({"split", "--size", "1MB", source}).Code, kExitDone);
  // Without a .sha256 or .crc, verify can only check that each part is there and has the right
  // size, so it exits with kExitNothingToCheck rather than kExitDone.
  TCliRun run = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(run.Code, kExitNothingToCheck);
  EXPECT_TRUE(Has(run.Out, "big.001: vorhanden, Größe passt (keine Prüfsumme)")) << run.Out;
  EXPECT_TRUE(Has(run.Err, "Ohne Prüfsummendatei")) << run.Err;
}

TEST_F(CliVerifyTest, AGapInASetWithoutDescriptorIsRefusedAndNothingIsDeleted) {
  // With "--no-kdm" and "--no-bat" there is no descriptor, so only the files found show how many
  // parts the set has.
  ASSERT_EQ(Run({"split", "--size", "1MB", "--no-kdm", "--no-bat", source}).Code, kExitDone);
  std::remove(source.c_str());
  std::remove((tmp / "big.003").c_str());
  // "--delete" would remove the parts after a join; the refusal must come before any output file
  // is written and before any part is deleted.
  TCliRun join = Run({"join", "--ext", "bin", "--delete", tmp / "big.001"});
  EXPECT_EQ(join.Code, kExitRefused);
  EXPECT_TRUE(Has(join.Err, "Teildatei big.003 fehlt.")) << join.Err;
  EXPECT_FALSE(FileExists(source));
  for (const char* part : {"big.001", "big.002", "big.004", "big.005", "big.006"})
    EXPECT_TRUE(FileExists(tmp / part)) << part;
  // Verify of the same gappy set reports a missing part, which is a different code from the join's
  // refusal.
  TCliRun verify = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(verify.Code, kExitPartMissing);
  EXPECT_TRUE(Has(verify.Err, "Teildatei big.003 fehlt.")) << verify.Err;
}

TEST_F(CliVerifyTest, CountedJoinWarnsOnStderrWithoutAsking) {
  ASSERT_EQ(Run({"split", "--size", "1MB", "--no-kdm", "--no-bat", source}).Code, kExitDone);
  std::remove(source.c_str());
  TCliRun join = Run({"join", "--ext", "bin", tmp / "big.001"});
  EXPECT_EQ(join.Code, kExitDone) << join.Err;
  EXPECT_TRUE(Has(join.Err, "Anzahl der Teile nicht geprüft.")) << join.Err;
  // A "?" on stderr would mean the join asked the user something; without a terminal it must only
  // warn.
  EXPECT_FALSE(Has(join.Err, "?")) << join.Err;
  EXPECT_TRUE(Has(join.Out, "wurde zusammengesetzt.")) << join.Out;
}

TEST_F(CliVerifyTest, ASetWithChecksumsButNoDescriptorJoinsWithoutExt) {
  // "--no-kdm" with "--checksums" leaves the parts, big.sha256 and big.crc; removing big.sha256
  // leaves only the .crc to describe the set.
  ASSERT_EQ(Run({"split", "--size", "1MB", "--no-kdm", "--checksums", source}).Code, kExitDone);
  const std::string content = ReadFile(source);
  std::remove(source.c_str());
  std::remove((tmp / "big.sha256").c_str());  // only what other tools write
  TCliRun join = Run({"join", tmp / "big.002"});
  EXPECT_EQ(join.Code, kExitDone) << join.Err;
  EXPECT_EQ(ReadFile(source), content);
  // Neither an extension message nor an unchecked-count warning may appear, so the join must get
  // both from the .crc alone.
  EXPECT_FALSE(Has(join.Out + join.Err, "Dateiendung")) << join.Out << join.Err;
  EXPECT_FALSE(Has(join.Err, "nicht geprüft")) << join.Err;
}

// The .sha256 at Path without the lines naming one of Names.
void DropLines(const std::string& path, const std::vector<std::string>& names) {
  std::string kept;
  // Every kept line is written back as hash, two spaces, name, so a file read in another accepted
  // form comes back in that one.
  for (const TChecksumLine& line : ParseSha256File(ReadFile(path))) {
    if (std::find(names.begin(), names.end(), line.Name) == names.end())
      kept += line.Hex + "  " + line.Name + "\n";
  }
  WriteFile(path, kept);
}

TEST_F(CliVerifyTest, ChecksumFilesThatCannotBeUsedAreNamedAndTheExitCodeSaysSo) {
  ASSERT_EQ(Run({"split", "--size", "1MB", "--checksums", source}).Code, kExitDone);
  const std::string sha = ReadFile(tmp / "big.sha256");
  const std::string crc = ReadFile(tmp / "big.crc");
  std::string tagged;
  for (const TChecksumLine& line : ParseSha256File(sha))
    tagged += "SHA256 (" + line.Name + ") = " + line.Hex + "\n";
  // Each case spoils one checksum file, or its read, and names the exit code and the stderr
  // fragment it expects; an empty fragment matches any stderr.
  const struct {
    const char* name;
    std::function<void(TFaultEnv&)> spoil;
    int code;
    const char* err;
  } cases[] = {
      {"no read permission on the .sha256",
       [&](TFaultEnv& faults) { faults.FailOpen(tmp / "big.sha256"); }, kExitNothingToCheck,
       "Die Prüfsummendatei big.sha256 ist nicht verwendbar: Sie konnte nicht gelesen werden"},
      {".sha256 larger than the reader's limit",
       [&](TFaultEnv&) { WriteFile(tmp / "big.sha256", sha + "#" + std::string(1100000, 'x')); },
       kExitNothingToCheck, "big.sha256 ist nicht verwendbar: Sie ist größer als 1024 KiB"},
      {"a line of the .sha256 is none",
       [&](TFaultEnv&) { WriteFile(tmp / "big.sha256", sha + "size=250000 bytes\n"); },
       kExitNothingToCheck,
       "big.sha256 ist nicht verwendbar: Zeile 8 ist keine SHA-256-Prüfsummenzeile."},
      {".crc with a size in words",
       [&](TFaultEnv&) {
         // CRLF lines as the .crc uses them; "250000 bytes" is not a plain number, so the size
         // cannot be read.
         WriteFile(tmp / "big.crc", "filename=big.bin\r\nsize=250000 bytes\r\ncrc32=0\r\n");
       },
       kExitNothingToCheck, "big.crc ist nicht verwendbar: Die Größe nach size= ist keine Anzahl"},
      {"BSD tag lines", [&](TFaultEnv&) { WriteFile(tmp / "big.sha256", tagged); }, kExitDone, ""},
  };
  for (const auto& c : cases) {
    // Both files are restored before each case, so the spoils don't pile up from case to case.
    WriteFile(tmp / "big.sha256", sha);
    WriteFile(tmp / "big.crc", crc);
    // A fresh fault set per case, so a FailOpen from the first case doesn't reach later ones.
    TFaultEnv faults;
    c.spoil(faults);
    TCliRun run = Cli({"verify", tmp / "big.001"}, faults);
    EXPECT_EQ(run.Code, c.code) << c.name << "\n" << run.Err;
    EXPECT_TRUE(Has(run.Err, c.err)) << c.name << "\n" << run.Err;
    // The all-good summary must appear exactly when the case expects kExitDone, and be absent
    // otherwise.
    EXPECT_EQ(Has(run.Out, "Alle 6 Teile sind vorhanden und in Ordnung."), c.code == kExitDone)
        << c.name << "\n"
        << run.Out;
    if (c.code != kExitDone) {
      EXPECT_TRUE(Has(run.Err, "Der Teilesatz gilt deshalb als nicht geprüft.")) << c.name;
    }
  }

  // The join of such a set rebuilds the file but deletes nothing, and says so.
  std::remove(source.c_str());
  TFaultEnv faults;
  faults.FailOpen(tmp / "big.sha256");
  // Even with "--delete", an unusable .sha256 makes the join exit with an error and keep every
  // member.
  TCliRun join = Cli({"join", "--delete", tmp / "big.001"}, faults);
  EXPECT_EQ(join.Code, kExitError) << join.Err;
  EXPECT_TRUE(Has(join.Err, "big.sha256 ist nicht verwendbar")) << join.Err;
  // The source was removed, so the expected content is rebuilt from the same pattern call as in
  // SetUp.
  EXPECT_EQ(ReadFile(source), PatternBytes(5 * 1048576 + 77, 3));
  for (const char* member : {"big.001", "big.006", "big.KDM", "big.sha256", "big.crc"})
    EXPECT_TRUE(FileExists(tmp / member)) << member;
}

TEST_F(CliVerifyTest, APartBeyondTheSha256sListIsReportedAndTheWholeFileDecides) {
  ASSERT_EQ(Run({"split", "--size", "1MB", "--checksums", "--no-kdm", source}).Code, kExitDone);
  // Removing the .crc leaves the .sha256, without part 6's line, as the only checksum file.
  std::remove((tmp / "big.crc").c_str());
  DropLines(tmp / "big.sha256", {"big.006"});
  TCliRun good = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(good.Code, kExitDone) << good.Err;
  EXPECT_TRUE(Has(good.Out, "big.005: in Ordnung\n")) << good.Out;
  EXPECT_TRUE(Has(good.Out, "big.006: vorhanden, Größe passt (keine Prüfsumme)\n")) << good.Out;
  // Part 6 is not checked alone, but the whole file's hash covers its bytes.
  EXPECT_TRUE(Has(good.Out, "big.bin (ganze Datei): in Ordnung\n")) << good.Out;
  EXPECT_TRUE(Has(good.Err, "big.sha256 nennt nicht alle Teile")) << good.Err;

  std::string part = ReadFile(tmp / "big.006");
  // Part 6 holds at least 77 bytes, so offset 3 is inside it; the size stays the same.
  part[3] ^= 0x10;
  WriteFile(tmp / "big.006", part);
  TCliRun damaged = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(damaged.Code, kExitPartDamaged);
  EXPECT_TRUE(Has(damaged.Out, "big.bin (ganze Datei): beschädigt")) << damaged.Out;
  // "Alle" would start the all-good summary, which must not appear.
  EXPECT_FALSE(Has(damaged.Out, "Alle")) << damaged.Out;

  // Without the whole file's line nothing shows that part 6 is right.
  DropLines(tmp / "big.sha256", {"big.bin"});
  TCliRun unproven = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(unproven.Code, kExitNothingToCheck);
  EXPECT_TRUE(Has(unproven.Out, "big.006: vorhanden, Größe passt (keine Prüfsumme)\n"))
      << unproven.Out;
  EXPECT_TRUE(Has(unproven.Err, "Anzahl der Teile nicht geprüft")) << unproven.Err;
}

TEST_F(CliVerifyTest, AHugeCountIsRefusedAtOnceAndARunOfMissingPartsReportedOnce) {
  ASSERT_EQ(Run({"split", "--size", "1MB", source}).Code, kExitDone);
  const std::string size = std::to_string(FileSize(source));
  // Descriptor lines as split writes them: extension, part count, total size, each ended by CRLF.
  WriteFile(tmp / "big.KDM", "bin\r\n2147483647\r\n" + size + "\r\n");
  TCliRun huge = Run({"verify", tmp / "big.001"});
  EXPECT_EQ(huge.Code, kExitError);
  EXPECT_TRUE(Has(huge.Err, "Die KDM-Datei big.KDM ist ungültig.")) << huge.Err;
  // The count is refused before any part line is printed.
  EXPECT_EQ(huge.Out, "");

  WriteFile(tmp / "big.KDM", "bin\r\n999\r\n" + size + "\r\n");
  TCliRun many = Run({"verify", tmp / "big.001"});
  // Part 1 has the size of a six-part set, not of a 999-part one.
  EXPECT_EQ(many.Code, kExitPartDamaged);  // part 1 does not fit the count: worse than missing
  EXPECT_TRUE(Has(many.Out, "big.006: vorhanden")) << many.Out;
  EXPECT_TRUE(Has(many.Out, "big.007: fehlt\nweitere Teile bis big.999: fehlen\n")) << many.Out;
  EXPECT_FALSE(Has(many.Out, "big.008")) << many.Out;
  // Eight lines: big.001 to big.006, big.007, then one line for the run up to big.999.
  EXPECT_EQ(std::count(many.Out.begin(), many.Out.end(), '\n'), 8) << many.Out;
}

TEST_F(CliVerifyTest, SplitOptionsBelongToSplitOnly) {
  ASSERT_EQ(Run({"split", "--size", "1MB", source}).Code, kExitDone);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"join", "--checksums", tmp / "big.001"},
        std::vector<std::string>{"verify", "--sh", tmp / "big.001"},
        std::vector<std::string>{"verify", "--delete", tmp / "big.001"},
        std::vector<std::string>{"verify", source}}) {
    TCliRun run = Run(args);
    // args[1] names the misplaced option, or the source path given to verify instead of a part.
    EXPECT_EQ(run.Code, kExitUsage) << args[1];
    // Usage errors are prefixed with the program name.
    EXPECT_TRUE(Has(run.Err, "kardomel-cli: ")) << args[1];
  }
}

}  // namespace
}  // namespace kardomel::testing
