// SPDX-License-Identifier: GPL-3.0-or-later
// The split on the real file system: names, sizes, descriptor, script,
// report and refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

// Fixture for splitting files on disk. Sources go into src, and dst serves as the destination
// folder. Run passes the fixture's env and ui to RunSplit. Tests that need a fresh record of
// messages for each case build a local TScriptedInteraction and call RunSplit themselves, so that
// ui stays empty.
class SplitTest : public ::testing::Test {
 protected:
  // Writes size bytes from PatternBytes, with seed passed on to it, under src and returns the full
  // path.
  std::string Source(const std::string& name, int64_t size, uint32_t seed = 1) {
    const std::string path = src / name;
    WriteFile(path, PatternBytes(size, seed));
    return path;
  }
  TSplitResult Run(const TSplitInput& input) { return RunSplit(input, env, ui); }

  TTempFolder src;
  TTempFolder dst;
  TFaultEnv env;
  TScriptedInteraction ui;
};

// Worked case: three full parts take 3 × 1456128 = 4368384 bytes, and the fourth holds the rest,
// 5000000 − 4368384 = 631616. Four parts, the descriptor and the script make the six files in dst.
TEST_F(SplitTest, UrlaubExampleIntoDestinationFolder) {
  const std::string source = Source("Urlaub.avi", 5000000);
  const std::string before = ReadFile(source);
  TSplitResult result = Run(SplitInputFor(source, 1456128, dst.Path()));

  EXPECT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_EQ(result.PartsWritten, 4);
  const int64_t sizes[] = {1456128, 1456128, 1456128, 631616};
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(FileSize(PartPath(dst / "Urlaub.avi", k)), sizes[k - 1]) << k;
  // The parts joined in number order must give back the source byte for byte.
  EXPECT_EQ(JoinedParts(dst / "Urlaub.avi", 4), before);
  // The descriptor holds the extension without its dot, the part count and the total size, each
  // followed by CR LF.
  EXPECT_EQ(ReadFile(dst / "Urlaub.KDM"), "avi\r\n4\r\n5000000\r\n");
  const std::string script = ReadFile(dst / "Urlaub.bat");
  // The script joins the parts in order with a binary copy into the original name, with every name
  // quoted.
  EXPECT_NE(script.find("\r\ncopy /b \"Urlaub.001\" + \"Urlaub.002\" + \"Urlaub.003\" + "
                        "\"Urlaub.004\" \"Urlaub.avi\"\r\n"),
            std::string::npos)
      << script;
  EXPECT_EQ(ListNames(dst.Path()).size(), 6u);

  const TRecord* report = ui.Find("Datei wurde geteilt.");
  ASSERT_NE(report, nullptr);
  // The report separates its three lines with a bare CR, and the middle line is the destination
  // folder.
  EXPECT_EQ(report->Content, source + " wurde im Ordner\r" + dst.Path() + "\rin 4 Teile geteilt.");
  EXPECT_EQ(report->Kind, TMsgKind::Information);
  EXPECT_EQ(report->Buttons, unsigned(mbOK));
  // Progress reported parts 1 to 4 in order with a maximum of 4, and the busy state is off again
  // at the end.
  EXPECT_EQ(ui.MaxPartCount(), 4);
  EXPECT_EQ(ui.Parts(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(ui.Busy());
  // The source is neither changed nor moved, and nothing else lands in src.
  EXPECT_EQ(ReadFile(source), before);
  EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"Urlaub.avi"});
}

// A part size equal to or above the file size would give a single part. Both 3000 and 5000 are
// refused with the focus on the size field, and the message names both numbers.
TEST_F(SplitTest, SizeNotBelowTheFileSaysItFitsInOnePart) {
  const std::string source = Source("kurz.txt", 3000);
  for (int64_t size : {3000, 5000}) {
    TScriptedInteraction local;
    TSplitResult result = RunSplit(SplitInputFor(source, size), env, local);
    EXPECT_EQ(result.Outcome, TOutcome::Refused);
    EXPECT_EQ(result.Focus, TField::Size);
    const TRecord* refusal = local.Find("Eingabe erwartet.");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->Content,
              "Die Datei kurz.txt ist mit 3000 Bytes nicht größer als die "
              "Teilgröße von " +
                  std::to_string(size) +
                  " Bytes und passt in eine einzige Teildatei.\rBitte geben Sie "
                  "eine kleinere Größe oder eine Anzahl von mindestens 2 an.");
  }
  // Neither refusal wrote anything beside the source.
  EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"kurz.txt"});
}

// With no destination folder, the parts, descriptor and script are written beside the source under
// its stem, and dst stays empty.
TEST_F(SplitTest, SameDirPutsPartsBesideTheSource) {
  const std::string source = Source("report.pdf", 2500);
  const std::string before = ReadFile(source);
  EXPECT_EQ(Run(SplitInputFor(source, 1000)).Outcome, TOutcome::Done);
  EXPECT_EQ(ListNames(src.Path()),
            (std::vector<std::string>{"report.001", "report.002", "report.003", "report.KDM",
                                      "report.bat", "report.pdf"}));
  EXPECT_EQ(JoinedParts(source, 3), before);
  EXPECT_EQ(ReadFile(source), before);
  EXPECT_TRUE(ListNames(dst.Path()).empty());
}

// The count is the size divided by the part size, rounded up, with the remainder in the last part.
// 2000/1000 gives 2 parts with a full last part. 2001 gives 3 parts with a last part of 1 byte.
// 2999 gives 3 parts with a last part of 999. A 5-byte README in 2-byte parts gives 3 parts with a
// last part of 1.
TEST_F(SplitTest, LastPartHoldsTheRemainderAndNoPartIsEmpty) {
  const struct {
    const char* name;
    int64_t size, part;
    int32_t parts;
    int64_t last;
  } cases[] = {
      {"exactly two parts", 2000, 1000, 2, 1000},
      {"one byte over", 2001, 1000, 3, 1},
      {"one byte short", 2999, 1000, 3, 999},
      {"no extension", 5, 2, 3, 1},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string source =
        folder / (std::string(c.name) == "no extension" ? "README" : "f.bin");
    WriteFile(source, PatternBytes(c.size));
    TScriptedInteraction local;
    TSplitResult result = RunSplit(SplitInputFor(source, c.part), env, local);
    EXPECT_EQ(result.PartsWritten, c.parts) << c.name;
    EXPECT_EQ(FileSize(PartPath(source, c.parts)), c.last) << c.name;
    // No part past the count exists, so an exact multiple leaves no empty trailing part.
    EXPECT_FALSE(FileExists(PartPath(source, c.parts + 1))) << c.name;
    EXPECT_EQ(JoinedParts(source, c.parts), ReadFile(source)) << c.name;
  }
}

// Each bad size or count is refused with exactly one warning, before the busy state is set and
// before any file is written. A size of 0 or −5, a count of 1 and a missing count (0) put the
// focus on the size field. A count of 1000 with a one-byte part size exceeds the part maximum and
// focuses the count field.
TEST_F(SplitTest, RefusesSizeAndCountBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    int64_t size, count;
    const char* instruction;
    TField focus;
  } cases[] = {
      {"size zero", 0, 2, "Eingabe erwartet.", TField::Size},
      {"size minus five", -5, 2, "Eingabe erwartet.", TField::Size},
      {"count one", 1000, 1, "Eingabe erwartet.", TField::Size},
      {"count missing", 1000, 0, "Eingabe erwartet.", TField::Size},
      {"count 1000", 1, 1000, "Maximale Teilanzahl überschritten.", TField::Count},
  };
  const std::string source = Source("a.bin", 5000);
  for (const auto& c : cases) {
    TScriptedInteraction local;
    TSplitInput input = SplitInputFor(source, c.size);
    // Sets PartCount after SplitInputFor, so the count under test replaces whatever the helper put
    // there.
    input.PartCount = c.count;
    TSplitResult result = RunSplit(input, env, local);
    EXPECT_EQ(result.Outcome, TOutcome::Refused) << c.name;
    EXPECT_EQ(result.Focus, c.focus) << c.name;
    ASSERT_EQ(local.Instructions(), std::vector<std::string>{c.instruction}) << c.name;
    EXPECT_EQ(local.Records()[0].Kind, TMsgKind::Warning) << c.name;
    EXPECT_EQ(local.BusyChanges(), 0) << c.name;
    EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"a.bin"}) << c.name;
  }
  // Every case used a local interaction, so the fixture's ui recorded nothing.
  EXPECT_EQ(ui.Records().size(), 0u);
}

// 999 one-byte parts is the most a set may have. The last part is named many.999, and the
// descriptor records 999 parts and 999 bytes.
TEST_F(SplitTest, AcceptsNineHundredNinetyNineParts) {
  const std::string source = Source("many.dat", 999);
  TSplitResult result = Run(SplitInputFor(source, 1, dst.Path()));
  EXPECT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_EQ(FileSize(dst / "many.999"), 1);
  EXPECT_EQ(ReadFile(dst / "many.KDM"), "dat\r\n999\r\n999\r\n");
}

// The part size decides the count. 4500 bytes in parts of 1000 always gives 5 parts, whether 2, 3
// or 10 was typed. The descriptor, the progress maximum and the report all say 5.
TEST_F(SplitTest, CountFieldThatDisagreesGivesWayToThePartsWritten) {
  for (int64_t typed : {2, 3, 10}) {
    TTempFolder folder;
    const std::string source = folder / "c.txt";
    WriteFile(source, PatternBytes(4500));
    TScriptedInteraction local;
    TSplitInput input = SplitInputFor(source, 1000);
    input.PartCount = typed;
    TSplitResult result = RunSplit(input, env, local);
    EXPECT_EQ(result.PartsWritten, 5) << typed;
    EXPECT_EQ(ReadFile(folder / "c.KDM"), "txt\r\n5\r\n4500\r\n") << typed;
    EXPECT_EQ(local.MaxPartCount(), 5) << typed;
    ASSERT_NE(local.Find("Datei wurde geteilt."), nullptr) << typed;
    EXPECT_NE(local.Find("Datei wurde geteilt.")->Content.find("in 5 Teile geteilt."),
              std::string::npos)
        << typed;
  }
}

// Each case would write a member over the source itself. Splitting x.100 into 150 one-byte parts
// reaches part 100. The second case reaches part 100 again when the destination is the source
// folder spelt with a trailing "./". With the script on, y.bat would be written over by the
// script. Each is refused with "Ungültiges Ziel." before anything is written.
TEST_F(SplitTest, RefusesToWriteAMemberOverItsOwnSource) {
  const struct {
    const char* name;
    const char* file;
    int64_t size, part;
    bool sameDir;
    const char* destSuffix;  // the source folder spelt differently
    bool batch;
  } cases[] = {
      {"part 100 over x.100", "x.100", 150, 1, true, "", false},
      {"same folder as destination", "x.100", 150, 1, false, "./", false},
      {"script over y.bat", "y.bat", 3000, 1000, true, "", true},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string source = folder / c.file;
    WriteFile(source, PatternBytes(c.size));
    TScriptedInteraction local;
    // An empty destination means beside the source. folder / "./" names the same folder through a
    // different string, and the refusal must still hold.
    TSplitInput input = SplitInputFor(source, c.part, c.sameDir ? "" : folder / c.destSuffix);
    input.Members.Batch = c.batch;
    TSplitResult result = RunSplit(input, env, local);
    EXPECT_EQ(result.Outcome, TOutcome::Refused) << c.name;
    EXPECT_EQ(local.Instructions(), std::vector<std::string>{"Ungültiges Ziel."}) << c.name;
    // Only the source remains in the folder, with its bytes unchanged.
    EXPECT_EQ(ListNames(folder.Path()), std::vector<std::string>{c.file}) << c.name;
    EXPECT_EQ(ReadFile(source), PatternBytes(c.size)) << c.name;
    EXPECT_FALSE(local.Busy()) << c.name;
  }
  // Without the script, y.bat is an ordinary source.
  const std::string source = Source("y.bat", 3000);
  TSplitInput input = SplitInputFor(source, 1000);
  input.Members.Batch = false;
  // With the script off, no member is called y.bat, so the same source splits normally.
  EXPECT_EQ(Run(input).Outcome, TOutcome::Done);
}

// In a batch file %% stands for a literal %, so each % in a name is doubled in the copy line.
TEST_F(SplitTest, ScriptDoublesPercentAndSkipsNamesItCannotQuote) {
  const std::string percent = Source("100%.txt", 20);
  EXPECT_EQ(Run(SplitInputFor(percent, 10)).Outcome, TOutcome::Done);
  EXPECT_NE(ReadFile(src / "100%.bat").find("copy /b \"100%%.001\" + \"100%%.002\" \"100%%.txt\""),
            std::string::npos);

  // A quote ends the name early; the interpreter reads the script in code
  // page 850, which has neither the euro sign nor Japanese.
  for (const std::string stem : {"a\"b", "Preis 5€", "日本"}) {
    TScriptedInteraction local;
    const std::string source = Source(stem + ".txt", 20);
    // For each such name, the parts and descriptor are still written and only the script is
    // skipped. A warning naming the skipped script comes first, then the usual report.
    EXPECT_EQ(RunSplit(SplitInputFor(source, 10), env, local).Outcome, TOutcome::Done) << stem;
    EXPECT_EQ(FileSize(src / (stem + ".002")), 10) << stem;
    EXPECT_TRUE(FileExists(src / (stem + ".KDM"))) << stem;
    EXPECT_FALSE(FileExists(src / (stem + ".bat"))) << stem;
    EXPECT_EQ(local.Instructions(),
              (std::vector<std::string>{"Keine Batch-Datei erzeugt.", "Datei wurde geteilt."}))
        << stem;
    EXPECT_EQ(local.Records()[0].Kind, TMsgKind::Warning) << stem;
  }
}

// The descriptor keeps the extension on a CR LF-ended line. An extension containing a line feed is
// refused with "Ungültige Dateiendung." and nothing written.
TEST_F(SplitTest, LineBreakInTheExtensionIsRefused) {
  const std::string source = Source("f.a\nb", 20);
  TSplitResult result = Run(SplitInputFor(source, 10));
  EXPECT_EQ(result.Outcome, TOutcome::Refused);
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Ungültige Dateiendung."});
  EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"f.a\nb"});
}

// A member name already taken by a symbolic link (to another file or dangling) or by a second hard
// link to another file must be replaced by a fresh file. Writing through it would change v1, or
// create "new", in the other folder.
TEST_F(SplitTest, MembersThatAreLinksOrSecondNamesAreReplacedNotWrittenThrough) {
  const struct {
    const char* name;
    const char* member;
    bool hard;           // a second name of the victim, else a symbolic link
    const char* target;  // what the link points at, in the other folder
  } cases[] = {
      {"link at a part", "r.002", false, "v1"},
      {"link at the descriptor", "r.KDM", false, "v1"},
      {"link at the script", "r.bat", false, "v1"},
      {"dangling link", "r.002", false, "new"},
      {"second name at a part", "r.003", true, "v1"},
  };
  for (const auto& c : cases) {
    TTempFolder folder, elsewhere;
    // v1 is the other file whose content must survive each case.
    WriteFile(elsewhere / "v1", "the user's other file");
    const std::string source = folder / "r.bin";
    WriteFile(source, PatternBytes(2500));
    const std::string target = elsewhere / c.target;
    const std::string member = folder / c.member;
    // link() makes r.003 a second name of v1. symlink() makes the member point into the other
    // folder; for "new", the target does not exist.
    ASSERT_EQ(
        c.hard ? ::link(target.c_str(), member.c_str()) : ::symlink(target.c_str(), member.c_str()),
        0)
        << c.name;
    TScriptedInteraction local;
    EXPECT_EQ(RunSplit(SplitInputFor(source, 1000), env, local).Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(ReadFile(elsewhere / "v1"), "the user's other file") << c.name;
    EXPECT_EQ(ListNames(elsewhere.Path()), std::vector<std::string>{"v1"}) << c.name;
    struct stat info;
    // lstat inspects the member itself without following a link. A regular file with one link
    // proves that the member was replaced, not written through.
    ASSERT_EQ(::lstat(member.c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_nlink == 1) << c.name;
    EXPECT_EQ(JoinedParts(source, 3), ReadFile(source)) << c.name;
    EXPECT_EQ(ReadFile(folder / "r.KDM"), "bin\r\n3\r\n2500\r\n") << c.name;
  }
}

// A FIFO is not a regular file. It is refused before the busy state changes, and the folder still
// holds only the fifo.
TEST_F(SplitTest, PipeAsSourceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((src / "fifo").c_str(), 0600), 0);
  TSplitInput input = SplitInputFor(src / "fifo", 1000);
  // A count is given as well, so the refusal comes from the file type and not from a missing size.
  input.PartCount = 2;
  TSplitResult result = Run(input);
  EXPECT_EQ(result.Outcome, TOutcome::Refused);
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Keine gewöhnliche Datei."});
  EXPECT_EQ(ui.BusyChanges(), 0);
  EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"fifo"});
}

// With the descriptor on, an extension of these characters is refused and nothing is written. With
// Members.Descriptor off, the same source splits into parts of 1000 bytes.
TEST_F(SplitTest, ExtensionTheDescriptorCannotHoldIsRefusedUnlessThereIsNone) {
  const std::string source = Source("x.日本", 2000);
  EXPECT_EQ(Run(SplitInputFor(source, 1000)).Outcome, TOutcome::Refused);
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Ungültige Dateiendung."});
  EXPECT_EQ(ListNames(src.Path()), std::vector<std::string>{"x.日本"});

  TSplitInput input = SplitInputFor(source, 1000);
  input.Members.Descriptor = false;
  EXPECT_EQ(Run(input).Outcome, TOutcome::Done);
  EXPECT_EQ(FileSize(src / "x.002"), 1000);
}

// An earlier set of five 1000-byte parts from other bytes lies in dst. The new 2500-byte source
// overwrites parts 1 to 3 only, leaves s.004 and s.005 as they were, and writes a descriptor that
// says 3.
TEST_F(SplitTest, EarlierLargerSetIsOverwrittenPartByPart) {
  const std::string old = PatternBytes(5000, 7);
  WriteSet(dst / "s.bin", old, 1000);
  const std::string source = Source("s.bin", 2500);
  EXPECT_EQ(Run(SplitInputFor(source, 1000, dst.Path())).Outcome, TOutcome::Done);
  EXPECT_EQ(JoinedParts(dst / "s.bin", 3), ReadFile(source));
  EXPECT_EQ(ReadFile(dst / "s.004"), old.substr(3000, 1000));
  EXPECT_EQ(ReadFile(dst / "s.005"), old.substr(4000, 1000));
  EXPECT_EQ(ReadFile(dst / "s.KDM"), "bin\r\n3\r\n2500\r\n");
}

// Files lists the parts, then .bat, .KDM, .sha256, .crc and .sh, keeping only the members that are
// switched on.
TEST_F(SplitTest, ResultListsEveryFileWrittenInItsOrder) {
  const struct {
    const char* name;
    bool descriptor, batch, checksums, shellScript;
    std::vector<std::string> files;
  } cases[] = {
      {"default", true, true, false, false, {"a.001", "a.002", "a.003", "a.bat", "a.KDM"}},
      {"parts only", false, false, false, false, {"a.001", "a.002", "a.003"}},
      {"everything",
       true,
       true,
       true,
       true,
       {"a.001", "a.002", "a.003", "a.bat", "a.KDM", "a.sha256", "a.crc", "a.sh"}},
      {"checksums without scripts",
       false,
       false,
       true,
       false,
       {"a.001", "a.002", "a.003", "a.sha256", "a.crc"}},
  };
  for (const auto& c : cases) {
    TTempFolder out;
    const std::string source = Source("a.bin", 2500);
    TSplitInput input = SplitInputFor(source, 1000, out.Path());
    input.Members.Descriptor = c.descriptor;
    input.Members.Batch = c.batch;
    input.Members.Checksums = c.checksums;
    input.Members.ShellScript = c.shellScript;
    const TSplitResult result = Run(input);
    ASSERT_EQ(result.Outcome, TOutcome::Done) << c.name;
    std::vector<std::string> expected;
    for (const std::string& name : c.files) expected.push_back(out / name);
    EXPECT_EQ(result.Files, expected) << c.name;
    // Nothing written is left out of the list.
    std::vector<std::string> listed = c.files;
    // The folder's sorted listing must equal the sorted list, so every written file appears in
    // Files.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(ListNames(out.Path()), listed) << c.name;
  }
}

// A source written to while it is split: the set holds what was read, and
// the closing message is a warning naming the file instead of the report of
// success. Its times are set back first, so that any change shows at the
// file system's coarsest clock.
TEST_F(SplitTest, SourceThatChangesWhileItIsSplitEndsWithAWarning) {
  // Three parts of 300000 bytes. The change comes at the first progress report after part 1 is
  // done, while parts 2 and 3 are still unread.
  const int64_t part = 300000;
  const int64_t size = 3 * part;
  // append makes the file longer. rewrite flips the last bit and keeps the size, so only the times
  // can show the change.
  auto append = [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; };
  auto rewrite = [](const std::string& path) {
    std::string bytes = ReadFile(path);
    bytes[bytes.size() - 1] ^= 1;
    WriteFile(path, bytes);
  };
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;  // null: none
    // With this flag, the modification time is restored to the past value after the change, so
    // only the status change time differs.
    bool restoreTimes;  // the writer puts the old modification time back
  } cases[] = {
      {"unchanged", nullptr, false},
      {"grows", append, false},
      {"same size, new content", rewrite, false},
      {"modification time put back", rewrite, true},
  };
  for (const auto& c : cases) {
    TTempFolder folder, out;
    const std::string source = folder / "film.avi";
    WriteFile(source, PatternBytes(size));
    // Both times are set to a fixed past second, so that a later write gives a different time even
    // on a coarse clock.
    const timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), old, 0), 0);
    // The status change time of setting the times back must lie in the past too.
    ::usleep(20000);
    TScriptedInteraction local;
    bool changed = false;
    local.OnProgress([&](const TProgress& progress) {
      // Changes the source once, and only after a report with at least one part done.
      if (!c.change || changed || progress.PartDone == 0) return;
      changed = true;
      c.change(source);
      if (c.restoreTimes) ::utimensat(AT_FDCWD, source.c_str(), old, 0);
    });
    TSplitResult result = RunSplit(SplitInputFor(source, part, out.Path()), env, local);

    // The split still ends as Done with all parts written, and SourceChanged is set only where a
    // change was made.
    EXPECT_EQ(result.Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(result.SourceChanged, c.change != nullptr) << c.name;
    EXPECT_EQ(ListNames(out.Path()), (std::vector<std::string>{"film.001", "film.002", "film.003",
                                                               "film.KDM", "film.bat"}))
        << c.name;
    // The descriptor records the size found at the start, 900000, even when the file has grown
    // since.
    EXPECT_EQ(ReadFile(out / "film.KDM"), "avi\r\n3\r\n" + std::to_string(size) + "\r\n") << c.name;
    const std::string report = source + " wurde im Ordner\r" + out.Path() + "\rin 3 Teile geteilt.";
    // Without a change, the normal report closes the split. With a change, a warning replaces the
    // report: its content begins with the report's text, then names the source as changed.
    if (!c.change) {
      EXPECT_EQ(local.Instructions(), std::vector<std::string>{"Datei wurde geteilt."});
      continue;
    }
    EXPECT_EQ(local.Instructions(),
              std::vector<std::string>{"Datei hat sich während des Teilens geändert."})
        << c.name;
    const TRecord* warning = local.Find("Datei hat sich während des Teilens geändert.");
    ASSERT_NE(warning, nullptr) << c.name;
    EXPECT_EQ(warning->Kind, TMsgKind::Warning) << c.name;
    EXPECT_EQ(warning->Content.rfind(
                  report + "\rDie Datei " + source + " hat sich während des Teilens geändert", 0),
              0u)
        << c.name << ": " << warning->Content;
  }
}

// A source cut short while it is split fails on the part it cannot fill,
// and the message says that the file changed.
TEST_F(SplitTest, SourceCutShortWhileItIsSplitFailsNamingTheChange) {
  // 900000 bytes in parts of 300000. After part 1 is done, the source is cut to 400000, so part 2
  // can get only 100000 bytes.
  const std::string source = Source("film.avi", 900000);
  bool cut = false;
  ui.OnProgress([&](const TProgress& progress) {
    if (cut || progress.PartDone == 0) return;
    cut = true;
    ASSERT_EQ(::truncate(source.c_str(), 400000), 0);
  });
  try {
    Run(SplitInputFor(source, 300000, dst.Path()));
    // Reached only if the split returned instead of throwing.
    ADD_FAILURE() << "no failure";
  } catch (const EKardomel& error) {
    EXPECT_EQ(std::string(error.what())
                  .rfind("Die Datei " + source +
                             " hat sich während des Teilens geändert: "
                             "sie endet jetzt früher, und die Teildatei " +
                             dst / "film.002" + " wurde nicht vollständig",
                         0),
              0u)
        << error.what();
  }
  // The unfinished part 2 was removed and no descriptor or script was written, so only the full
  // part 1 remains.
  EXPECT_EQ(ListNames(dst.Path()), std::vector<std::string>{"film.001"});
}

}  // namespace
}  // namespace kardomel::testing
