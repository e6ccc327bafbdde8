// SPDX-License-Identifier: GPL-3.0-or-later
// Zip before split with real files: the selection packed, the archive cut
// into parts and removed when this step made it; the user's own archive
// updated and kept; every refusal and fault leaving the disk as it should.
#include "delivery/zip/zip_split.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "archive_helpers.h"
#include "fakes/fault_env.h"
#include "fakes/scripted_interaction.h"
#include "support/part_number.h"

namespace kardomel::testing {
namespace {

// Each test starts from three items in a fresh folder: a.bin, b.txt and the folder ordner holding
// only a hidden file. A 10000-byte part size makes the archive of these span several parts.
class ZipSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(temp_ / "a.bin", PatternBytes(30000, 1));
    WriteFile(temp_ / "b.txt", std::string(20000, 'x') + PatternBytes(20000, 2));
    ::mkdir((temp_ / "ordner").c_str(), 0755);
    // A dot file inside the folder, so the listings show that hidden files are packed too.
    WriteFile(temp_ / "ordner/.versteckt", PatternBytes(12000, 3));
    input_.Items = {temp_ / "a.bin", temp_ / "b.txt", temp_ / "ordner"};
    input_.SourceFolder = temp_.Path();
    input_.ArchiveName = "_a.zip";
    input_.Texts.Size = "10000";
    input_.Split.Members.Batch = false;
  }

  TZipSplitResult Run() {
    auto writer = MakeLibzipArchiveWriter();
    // A new libzip writer is made for each call, so a test can run the step several times with the
    // same fixture.
    return RunZipSplit(input_, env_, ui_, *writer);
  }
  // Joins the parts of _a back and returns what unzip lists in it.
  std::string JoinedListing(const std::string& base, int parts) {
    std::string joined = temp_ / "joined.zip";
    std::string command = "cat";
    // Parts are joined in ascending order, k = 1 to parts, which rebuilds the archive byte for
    // byte.
    for (int k = 1; k <= parts; ++k) command += " " + Quote(base + "." + FormatPartNumber(k));
    EXPECT_EQ(Shell(command + " > " + Quote(joined)), 0);
    // Sorted so that the expected listing does not depend on the order of entries in the archive.
    return ShellOutput("unzip -Z1 " + Quote(joined) + " | sort");
  }

  TTempFolder temp_;
  TFaultEnv env_;
  TScriptedInteraction ui_;
  TZipSplitInput input_;
};

TEST_F(ZipSplitTest, SelectionIsPackedSplitAndTheArchiveRemoved) {
  if (!HaveTool("unzip")) GTEST_SKIP() << "unzip fehlt";
  // The expected path at 384 shows ':' and '?' dropped and .zip added, giving meinArchiv.zip.
  input_.ArchiveName = "mein:Archiv?";  // cleaned to a safe name
  input_.Zip.StorePaths = false;
  const TZipSplitResult result = Run();
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_TRUE(result.ArchiveDeleted);
  // The archive was made by this step, so it is removed after the split.
  const std::string archive = temp_ / "meinArchiv.zip";
  EXPECT_EQ(result.Archive.ArchivePath, archive);
  EXPECT_FALSE(FileExists(archive));
  const int parts = result.Split.PartsWritten;
  // Ceiling of Size / 10000, for example a Size of 25001 gives (25001 + 9999) / 10000 = 3 parts.
  EXPECT_EQ(parts, static_cast<int>((result.Archive.Size + 9999) / 10000));
  EXPECT_EQ(result.Texts.Count, std::to_string(parts));
  EXPECT_TRUE(FileExists(temp_ / "meinArchiv.KDM"));
  // With StorePaths false, entries keep only their file names, so ordner/.versteckt is listed as
  // .versteckt.
  EXPECT_EQ(JoinedListing(temp_ / "meinArchiv", parts), ".versteckt\na.bin\nb.txt\n");
  // The gauge ran from 0 to 100 while packing, then over the parts.
  const std::vector<int32_t>& shown = ui_.Parts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 100), shown.end());
  const TRecord* done = ui_.Find("Datei wurde geteilt.");
  ASSERT_NE(done, nullptr);
  // A new archive must not be reported as updated.
  EXPECT_EQ(done->Content.find("aktualisiert"), std::string::npos);
}

// A stop asked for while packing ends the command as cancelled: no archive,
// no part, the selection as it was.
TEST_F(ZipSplitTest, AStopWhilePackingLeavesNothing) {
  ui_.CancelAfter(1);
  const TZipSplitResult result = Run();
  EXPECT_EQ(result.Outcome, TOutcome::Cancelled);
  // Exactly the three starting names: no archive, no part, no KDM file and no hidden temporary
  // file are left.
  EXPECT_EQ(ListNames(temp_.Path()), (std::vector<std::string>{"a.bin", "b.txt", "ordner"}));
  EXPECT_EQ(ui_.Find("Datei wurde geteilt."), nullptr);
}

TEST_F(ZipSplitTest, ExistingArchiveIsUpdatedKeptAndNamedSo) {
  if (!HaveTool("unzip")) GTEST_SKIP() << "unzip fehlt";
  input_.Zip.StorePaths = false;
  TArchiveInput earlier;
  WriteFile(temp_ / "alt.txt", "alt");
  earlier.Items = {temp_ / "alt.txt"};
  earlier.ArchivePath = temp_ / "_a.zip";
  earlier.StorePaths = false;
  // The user's archive holds only alt.txt; after the run it must hold alt.txt and the new entries,
  // and it must not be deleted.
  ASSERT_EQ(WriteArchive(earlier).Outcome, TArchiveOutcome::Created);
  const TZipSplitResult result = Run();
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_EQ(result.Archive.Outcome, TArchiveOutcome::Updated);
  EXPECT_FALSE(result.ArchiveDeleted);
  ASSERT_TRUE(FileExists(temp_ / "_a.zip"));
  EXPECT_EQ(ShellOutput("unzip -Z1 " + Quote(temp_ / "_a.zip") + " | sort"),
            ".versteckt\na.bin\nalt.txt\nb.txt\n");
  const TRecord* done = ui_.Find("Datei wurde geteilt.");
  ASSERT_NE(done, nullptr);
  // The note is added after a \r in the closing message.
  EXPECT_NE(done->Content.find("\rDas vorhandene Archiv wurde aktualisiert und bleibt erhalten."),
            std::string::npos);
}

// A file written while it is packed ends the step with a fault naming it;
// neither the archive nor a part is left.
TEST_F(ZipSplitTest, AFileChangingWhilePackedEndsTheStepNamingIt) {
  const std::string changing = temp_ / "b.txt";
  env_.TouchOnRead(changing);
  const std::string before = FolderState(temp_.Path());
  try {
    Run();
    ADD_FAILURE() << "no failure";
  } catch (const EArchiveFault& fault) {
    EXPECT_EQ(fault.Path(), changing);
    EXPECT_NE(std::string(fault.what()).find("während des Packens geändert"), std::string::npos);
  }
  EXPECT_EQ(FolderState(temp_.Path()), before);
}

// The set is made, but the closing message warns and lists what was not
// packed; a cutter without that message (the hand-over) gets the warning
// on its own.
TEST_F(ZipSplitTest, SkippedPipesAndBrokenLinksAreListedInAWarning) {
  const std::string pipe = temp_ / "ordner/rohr";
  const std::string link = temp_ / "ordner/ins-leere";
  // A named pipe and a symlink to a missing file inside ordner are the two entries expected in
  // Skipped.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(::symlink((temp_ / "fehlt").c_str(), link.c_str()), 0);
  TZipSplitResult result = Run();
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_EQ(result.Archive.Skipped.size(), 2u);
  const TRecord* done = ui_.Find("Datei wurde geteilt.");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Kind, TMsgKind::Warning);
  EXPECT_NE(done->Content.find(pipe + " (benannte Pipe (FIFO))"), std::string::npos);
  EXPECT_NE(done->Content.find(link + " (Verknüpfung ohne Ziel)"), std::string::npos);

  auto writer = MakeLibzipArchiveWriter();
  // A split that writes nothing and gives no closing message; the step must then show the list of
  // skipped entries itself, in its own record.
  auto silent = [](const TSplitInput&, TEnv&, TInteraction&) { return TSplitResult{}; };
  result = RunZipSplit(input_, env_, ui_, *writer, silent);
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  const TRecord* warning = ui_.Find("Nicht gepackt.");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->Content.find(pipe), std::string::npos);
  EXPECT_FALSE(warning->Busy);
}

TEST_F(ZipSplitTest, RefusalsChangeNothing) {
  // Each row changes input_ in one way that must be refused before anything is written.
  const struct {
    const char* name;
    std::function<void(TZipSplitInput&)> set;
    const char* instruction;
  } cases[] = {
      {"ZipCrypto password outside Windows-1252",
       [](TZipSplitInput& in) {
         in.Zip.Encrypt = true;
         in.Zip.Encryption = TZipEncryption::ZipCrypto;
         // The euro sign is in Windows-1252 but the Japanese characters are not, so the whole
         // password is refused.
         in.Zip.Password = "geheim€日本";
       },
       "Ungültiges Passwort."},
      {"archive among the items",
       [this](TZipSplitInput& in) { in.Items.push_back(temp_ / "_a.zip"); },
       "Ungültiger Archivname."},
      {"nothing to pack",
       [this](TZipSplitInput& in) {
         ::mkdir((temp_ / "leer").c_str(), 0755);
         in.Items = {temp_ / "leer"};
         in.Zip.StorePaths = false;
       },
       "Keine Dateien."},
  };
  for (const auto& c : cases) {
    // input_ is restored after each row, so every row starts from SetUp's input.
    TZipSplitInput saved = input_;
    c.set(input_);
    const std::string before = FolderState(temp_.Path());
    EXPECT_EQ(Run().Outcome, TOutcome::Refused) << c.name;
    EXPECT_NE(ui_.Find(c.instruction), nullptr) << c.name;
    EXPECT_EQ(FolderState(temp_.Path()), before) << c.name;
    input_ = saved;
  }
}

TEST_F(ZipSplitTest, FailedSizeCheckRemovesTheNewArchiveOnly) {
  // The part size is larger than the archive, so the archive would fit in one part, and the split
  // refuses with "Eingabe erwartet.".
  input_.Texts.Size = "100000000";  // one part: the split refuses
  EXPECT_EQ(Run().Outcome, TOutcome::Refused);
  EXPECT_NE(ui_.Find("Eingabe erwartet."), nullptr);
  EXPECT_FALSE(FileExists(temp_ / "_a.zip"));

  // The user's own archive stays, also when the split refuses.
  TArchiveInput earlier;
  earlier.Items = {temp_ / "a.bin"};
  earlier.ArchivePath = temp_ / "_a.zip";
  ASSERT_EQ(WriteArchive(earlier).Outcome, TArchiveOutcome::Created);
  // The same refusal now meets an archive the user already had, which must stay.
  EXPECT_EQ(Run().Outcome, TOutcome::Refused);
  EXPECT_TRUE(FileExists(temp_ / "_a.zip"));
}

TEST_F(ZipSplitTest, UnreadableFileIsNamedAndNothingIsLeft) {
  const std::string broken = temp_ / "ordner/gesperrt";
  WriteFile(broken, "gesperrt");
  // Opening this file fails, so packing stops partway; no archive or temporary file may remain.
  env_.FailOpen(broken);
  const std::string before = FolderState(temp_.Path());
  try {
    Run();
    ADD_FAILURE() << "no failure";
  } catch (const EArchiveFault& fault) {
    EXPECT_NE(std::string(fault.what()).find(broken), std::string::npos);
  }
  EXPECT_EQ(FolderState(temp_.Path()), before);
  // The progress display must be closed even though the step ended in a fault.
  EXPECT_FALSE(ui_.Busy());
}

TEST_F(ZipSplitTest, FailingSplitStillRemovesTheNewArchive) {
  auto writer = MakeLibzipArchiveWriter();
  auto failing = [](const TSplitInput& split, TEnv&, TInteraction&) -> TSplitResult {
    // Shows that the split is called only after the archive is complete on disk.
    EXPECT_TRUE(FileExists(split.SourcePath));
    throw EKardomel("Datenträger voll");
  };
  // The fault reaches the caller, and the new archive is removed before that.
  EXPECT_THROW(RunZipSplit(input_, env_, ui_, *writer, failing), EKardomel);
  EXPECT_FALSE(FileExists(temp_ / "_a.zip"));
  EXPECT_FALSE(ui_.Busy());
}

TEST_F(ZipSplitTest, SelfExtractingReplacesAnEarlierFileOnlyAfterYes) {
  WriteFile(temp_ / "stub.bin", "MZ-stub");
  input_.Zip.Sfx = true;
  input_.StubPath = temp_ / "stub.bin";
  // With Sfx the extension becomes .exe, so the name collides with the user's _a.exe.
  input_.ArchiveName = "_a.zip";  // the extension follows the kind
  WriteFile(temp_ / "_a.exe", "Programm des Benutzers");
  const std::string before = FolderState(temp_.Path());

  // No leaves the user's program and every other file as it was.
  ui_.Answer(TCall::Message, mrNo);
  EXPECT_EQ(Run().Outcome, TOutcome::Cancelled);
  EXPECT_NE(ui_.Find("Datei ersetzen?"), nullptr);
  EXPECT_EQ(FolderState(temp_.Path()), before);

  ui_.Answer(TCall::Message, mrYes);
  const TZipSplitResult result = Run();
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  // After Yes the step counts the .exe as its own, so it is deleted once the parts are written.
  EXPECT_EQ(result.Archive.Outcome, TArchiveOutcome::Replaced);
  EXPECT_FALSE(FileExists(temp_ / "_a.exe"));
  // The stub content "MZ-stub" is 7 bytes, so the first part must start with exactly those bytes.
  EXPECT_EQ(ReadFile(temp_ / "_a.001").substr(0, 7), "MZ-stub");
  EXPECT_FALSE(FileExists(temp_ / "_a.zip"));
}

TEST_F(ZipSplitTest, ArchiveOfAnotherPasswordIsReplacedOnlyAfterYes) {
  if (!HaveTool("unzip") || !HaveTool("7z")) GTEST_SKIP() << "unzip oder 7z fehlt";
  TArchiveInput earlier;
  earlier.Items = {temp_ / "a.bin"};
  earlier.ArchivePath = temp_ / "_a.zip";
  earlier.StorePaths = false;
  ASSERT_EQ(WriteArchive(earlier).Outcome, TArchiveOutcome::Created);
  // The exact bytes, to show that answering No leaves the archive untouched.
  const std::string old = ReadFile(earlier.ArchivePath);
  input_.Zip.Encrypt = true;
  input_.Zip.Password = "Geheimnis-ä";
  input_.Zip.StorePaths = false;

  ui_.Answer(TCall::Message, mrNo);
  EXPECT_EQ(Run().Outcome, TOutcome::Cancelled);
  ASSERT_NE(ui_.Find("Anderes Passwort."), nullptr);
  EXPECT_EQ(ui_.Find("Anderes Passwort.")->Kind, TMsgKind::Warning);
  EXPECT_EQ(ReadFile(earlier.ArchivePath), old);

  ui_.Answer(TCall::Message, mrYes);
  // Parts go to another folder, and the joined file is put there as well.
  input_.Split.SameDir = false;
  TTempFolder out;
  input_.Split.DestFolder = out.Path();
  const TZipSplitResult result = Run();
  ASSERT_EQ(result.Outcome, TOutcome::Done);
  EXPECT_TRUE(result.ArchiveDeleted);
  std::string joined = out / "joined.zip";
  std::string command = "cat";
  for (int k = 1; k <= result.Split.PartsWritten; ++k)
    command += " " + Quote(out / ("_a." + FormatPartNumber(k)));
  ASSERT_EQ(Shell(command + " > " + Quote(joined)), 0);
  // Every entry opens with the one password as typed (AES-256, UTF-8).
  int status = 0;
  // LC_ALL=C.UTF-8 passes the ä to 7z as UTF-8, the encoding the password is expected to be stored
  // in.
  ShellOutput("LC_ALL=C.UTF-8 7z t -p'Geheimnis-ä' " + Quote(joined), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ShellOutput("unzip -Z1 " + Quote(joined) + " | sort"), ".versteckt\na.bin\nb.txt\n");
}

TEST_F(ZipSplitTest, OnlyAZipCryptoPasswordBeyondAsciiIsWarnedOf) {
  const struct {
    TZipEncryption method;
    const char* password;
    bool warned;
  } cases[] = {
      {TZipEncryption::ZipCrypto, "Käse", true},
      {TZipEncryption::ZipCrypto, "Kaese", false},
      {TZipEncryption::Aes256, "Käse", false},
  };
  for (const auto& c : cases) {
    // A new interaction for each row, so Find sees only the records of this run.
    TScriptedInteraction ui;
    input_.Zip.Encrypt = true;
    input_.Zip.Encryption = c.method;
    input_.Zip.Password = c.password;
    auto writer = MakeLibzipArchiveWriter();
    // Each row must still succeed: the warning is a notice, not a refusal.
    EXPECT_EQ(RunZipSplit(input_, env_, ui, *writer).Outcome, TOutcome::Done) << c.password;
    const TRecord* warning = ui.Find("Passwort mit Sonderzeichen.");
    EXPECT_EQ(warning != nullptr, c.warned) << c.password;
  }
}

// The password of a new archive is typed twice; while the two differ the
// question comes again after an error.
TEST_F(ZipSplitTest, ThePasswordIsAskedAgainUntilBothEntriesMatch) {
  // The first pair differs in one letter, so one error is shown and the second pair is asked; it
  // matches.
  for (const char* answer : {"Geheim", "Geheinm", "Geheim", "Geheim"}) ui_.AnswerInput(answer);
  std::string password;
  ASSERT_TRUE(AskArchivePassword(ui_, password));
  EXPECT_EQ(password, "Geheim");
  // Four queries and the one error between them.
  EXPECT_EQ(ui_.Records().size(), 5u);
  EXPECT_EQ(ui_.Instructions(), std::vector<std::string>{"Passwörter verschieden."});
  // No answer means the question is cancelled, and the function returns false.
  ui_.AnswerInput(std::nullopt);
  EXPECT_FALSE(AskArchivePassword(ui_, password));
}

}  // namespace
}  // namespace kardomel::testing
