// SPDX-License-Identifier: GPL-3.0-or-later
// Cancels and failures of the writer: nothing left behind, never an archive
// that existed before touched, and the file at fault named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <functional>

#include "archive_helpers.h"
#include "delivery/archive/deflate_pool.h"
#include "fakes/fault_env.h"

namespace kardomel::testing {
namespace {

// Three files of a size that makes libzip report progress many times.
struct TBusyFixture {
  TTempFolder Folder;
  TArchiveInput Input;
  TBusyFixture() {
    ::mkdir((Folder / "src").c_str(), 0755);
    for (int i = 0; i < 3; ++i) {
      std::string path = Folder / ("src/f" + std::to_string(i) + ".bin");
      // Three files of 2,000,000 bytes each, with pattern seeds 1, 2 and 3 so their contents
      // differ.
      WriteFile(path, PatternBytes(2000000, i + 1));
      Input.Items.push_back(path);
    }
    // The archive sits in the same folder as src, so a FolderState of that folder sees both the
    // sources and any archive or temporary file.
    Input.ArchivePath = Folder / "archiv.zip";
  }
};

TEST(ArchiveFaultsTest, CancelLeavesNoArchiveAndNoTemporaryFile) {
  // Both the plain zip and the self-extractor, which is given a stub and an .exe name, must leave
  // the folder as it was.
  for (bool sfx : {false, true}) {
    TBusyFixture f;
    if (sfx) {
      WriteFile(f.Folder / "stub.bin", "MZ-stub");
      f.Input.SelfExtracting = true;
      f.Input.StubPath = f.Folder / "stub.bin";
      f.Input.ArchivePath = f.Folder / "archiv.exe";
    }
    const std::string before = FolderState(f.Folder.Path());
    TScriptedArchiveEvents events;
    // CancelRequested answers false to polls 1 to 3 and true from the fourth poll on.
    events.CancelAfterPolls = 3;
    EXPECT_EQ(WriteArchive(f.Input, events).Outcome, TArchiveOutcome::Cancelled) << sfx;
    EXPECT_EQ(FolderState(f.Folder.Path()), before) << sfx;
  }
}

TEST(ArchiveFaultsTest, CancelLeavesAnExistingArchiveUntouched) {
  TBusyFixture f;
  ASSERT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created);
  WriteFile(f.Folder / "src/f1.bin", PatternBytes(2000000, 99));
  // f1 gets new content and a time 10 seconds ahead, so the second run has something to update;
  // the cancel must still leave the first archive unchanged, since FolderState compares sizes and
  // content hashes.
  SetModTime(f.Folder / "src/f1.bin", ::time(nullptr) + 10);
  const std::string before = FolderState(f.Folder.Path());
  TScriptedArchiveEvents events;
  events.CancelAfterPolls = 2;
  EXPECT_EQ(WriteArchive(f.Input, events).Outcome, TArchiveOutcome::Cancelled);
  EXPECT_EQ(FolderState(f.Folder.Path()), before);
}

TEST(ArchiveFaultsTest, ProgressEndsAtHundred) {
  TBusyFixture f;
  TScriptedArchiveEvents events;
  EXPECT_EQ(WriteArchive(f.Input, events).Outcome, TArchiveOutcome::Created);
  // LastPercent holds only the latest report, so this checks that the final report is 100.
  EXPECT_EQ(events.LastPercent, 100);
}

TEST(ArchiveFaultsTest, UnreadableFileIsNamedAndLeavesNoArchive) {
  TBusyFixture f;
  const std::string broken = f.Folder / "src/gesperrt.txt";
  WriteFile(broken, "gesperrt");
  TFaultEnv env;
  // The fault environment refuses to open this one file; because it must be passed in, the test
  // calls the writer directly instead of through WriteArchive, which uses TEnv::Default().
  env.FailOpen(broken);
  const struct {
    const char* name;
    std::vector<std::string> items;
  } cases[] = {
      {"selected directly", {f.Input.Items[0], broken}},
      {"inside a selected folder", {f.Folder / "src"}},
  };
  // The file is selected once directly and once found by walking src, where the three large files
  // lie beside it; either way the fault must name this path.
  for (const auto& c : cases) {
    TArchiveInput input = f.Input;
    input.Items = c.items;
    // The snapshot is taken per case, so the first case's outcome cannot hide the second's.
    const std::string before = FolderState(f.Folder.Path());
    try {
      TArchiveEvents events;
      MakeLibzipArchiveWriter()->Write(input, env, events);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EArchiveFault& fault) {
      EXPECT_EQ(fault.Path(), broken) << c.name;
      EXPECT_NE(std::string(fault.what()).find(broken), std::string::npos) << c.name;
    }
    EXPECT_EQ(FolderState(f.Folder.Path()), before) << c.name;
  }
}

TEST(ArchiveFaultsTest, FileVanishingBeforeTheArchiveIsClosedIsNamed) {
  // The file is readable when collected and gone when libzip reads it:
  // the case that only shows when the archive is written. Large, so that
  // libzip reads it itself, only while it writes.
  class TRemovingEvents : public TArchiveEvents {
   public:
    std::string Victim;
    void Progress(int percent) override {
      // The file is removed on the first progress report, after the entries were collected but
      // before libzip reads the file.
      if (percent == 0) ::unlink(Victim.c_str());
    }
  };
  TBusyFixture f;
  ASSERT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created);
  const std::string existing = ReadFile(f.Input.ArchivePath);
  const std::string victim = f.Folder / "src/neu.bin";
  WriteFile(victim, "");
  // A sparse file one byte over kMaxFileSize, so libzip reads it only while writing, as the
  // comment above says.
  ASSERT_EQ(::truncate(victim.c_str(), TDeflatePool::kMaxFileSize + 1), 0);
  f.Input.Items.push_back(victim);
  TRemovingEvents events;
  events.Victim = victim;
  try {
    WriteArchive(f.Input, events);
    ADD_FAILURE() << "no failure";
  } catch (const EArchiveFault& fault) {
    EXPECT_EQ(fault.Path(), victim);
  }
  EXPECT_EQ(ReadFile(f.Input.ArchivePath), existing);
  // The earlier archive is byte-for-byte the same, and the folder holds no temporary file and no
  // longer holds the unlinked victim.
  EXPECT_EQ(ListNames(f.Folder.Path()), (std::vector<std::string>{"archiv.zip", "src"}));
}

// A file that grows, is written or is cut while libzip reads it fails the
// step, naming it: its entry would hold a mix of two states.
TEST(ArchiveFaultsTest, AFileChangingWhilePackedFailsTheStep) {
  // Large, so that libzip reads it only while it writes, after the change.
  const int64_t large = TDeflatePool::kMaxFileSize + 4096;
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;
  } cases[] = {
      {"grows",
       [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), large + 100), 0); }},
      {"touched", [](const std::string& path) { SetModTime(path, ::time(nullptr) + 100); }},
      {"shortened", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 5000), 0); }},
  };
  class TChangingEvents : public TArchiveEvents {
   public:
    std::function<void()> Change;
    void Progress(int percent) override {
      // The change happens on the first progress report, before libzip reads the large file.
      if (percent == 0) Change();
    }
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string victim = folder / "wandel.bin";
    WriteFile(victim, PatternBytes(large, 5));
    WriteFile(folder / "fest.txt", "bleibt");
    TArchiveInput input;
    input.Items = {victim, folder / "fest.txt"};
    input.ArchivePath = folder / "archiv.zip";
    input.StorePaths = false;
    TChangingEvents events;
    events.Change = [&] { c.change(victim); };
    try {
      WriteArchive(input, events);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EArchiveFault& fault) {
      EXPECT_EQ(fault.Path(), victim) << c.name;
    }
    // The failed step creates no archive, and truncating or touching leaves both sources in place.
    EXPECT_EQ(ListNames(folder.Path()), (std::vector<std::string>{"fest.txt", "wandel.bin"}))
        << c.name;
  }
}

TEST(ArchiveFaultsTest, SameBareNameFromTwoFoldersIsRefused) {
  TTempFolder folder;
  ::mkdir((folder / "a").c_str(), 0755);
  ::mkdir((folder / "b").c_str(), 0755);
  WriteFile(folder / "a/liesmich.txt", "a");
  WriteFile(folder / "b/liesmich.txt", "b");
  TArchiveInput input;
  input.Items = {folder / "a", folder / "b"};
  input.ArchivePath = folder / "archiv.zip";
  input.StorePaths = false;
  // Without paths, both files become liesmich.txt, so the step is refused before any archive
  // exists.
  EXPECT_THROW(WriteArchive(input), EArchiveFault);
  EXPECT_FALSE(FileExists(input.ArchivePath));
  input.StorePaths = true;
  // With paths, the names differ and both files are added.
  EXPECT_EQ(WriteArchive(input).Added, 2);
}

TEST(ArchiveFaultsTest, AFileThatIsNoArchiveIsNeitherUpdatedNorReplaced) {
  TBusyFixture f;
  WriteFile(f.Input.ArchivePath, "kein Archiv");
  // A non-zip file at the target, with ReplaceExisting not set, makes the step throw, and its
  // content must stay as it was.
  EXPECT_THROW(WriteArchive(f.Input), EArchiveFault);
  EXPECT_EQ(ReadFile(f.Input.ArchivePath), "kein Archiv");
}

TEST(ArchiveFaultsTest, EmptySelectionWritesNothing) {
  TTempFolder folder;
  ::mkdir((folder / "leer").c_str(), 0755);
  TArchiveInput input;
  input.Items = {folder / "leer"};
  input.ArchivePath = folder / "archiv.zip";
  input.StorePaths = false;
  // An empty folder without paths yields no entry at all, so the outcome is Empty and no file is
  // written.
  EXPECT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Empty);
  EXPECT_FALSE(FileExists(input.ArchivePath));
}

}  // namespace
}  // namespace kardomel::testing
