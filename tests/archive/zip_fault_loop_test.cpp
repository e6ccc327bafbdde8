// SPDX-License-Identifier: GPL-3.0-or-later
// The zip step run again and again, the N-th write (and, separately, the
// N-th open) failing, for every N until it gets through: a new archive, the
// user's archive updated, a self-extractor. Each time the selection and the
// user's archive are as they were, no success is reported, and no archive
// or temporary file of the run is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "archive_helpers.h"
#include "delivery/zip/zip_split.h"
#include "fakes/fault_env.h"
#include "fakes/scripted_interaction.h"

namespace kardomel::testing {
namespace {

enum class TFault { Write, Open };

const char* NameOf(TFault fault) { return fault == TFault::Write ? "write" : "open"; }

std::vector<std::string> Hidden(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : ListNames(folder))
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

// The line of FolderState that describes Name; empty when there is none.
std::string LineOf(const std::string& state, const std::string& name) {
  const std::string start = name + " ";
  for (size_t at = 0; at < state.size(); at = state.find('\n', at) + 1) {
    if (state.compare(at, start.size(), start) == 0)
      return state.substr(at, state.find('\n', at) - at);
  }
  return "";
}

struct TZipCase {
  const char* Name;
  const char* Archive;  // the file the step writes
  // Prepares the folder (and the input) before each run.
  std::function<void(const TTempFolder&, TZipSplitInput&)> Prepare;
};

// Runs the case once with the fault injected; true when it got through.
bool RunOnce(const TZipCase& c, TFault fault, int n) {
  const std::string at = std::string(c.Name) + " " + NameOf(fault) + " " + std::to_string(n);
  TTempFolder folder;
  WriteFile(folder / "a.bin", PatternBytes(30000, 1));
  WriteFile(folder / "b.txt", std::string(20000, 'x'));
  ::mkdir((folder / "ordner").c_str(), 0755);
  WriteFile(folder / "ordner/c.bin", PatternBytes(12000, 3));
  TZipSplitInput input;
  input.Items = {folder / "a.bin", folder / "b.txt", folder / "ordner"};
  input.SourceFolder = folder.Path();
  input.ArchiveName = "_a";
  input.Texts.Size = "20000";
  input.Split.Members.Batch = false;
  c.Prepare(folder, input);
  const std::string archive = folder / c.Archive;
  const bool existed = FileExists(archive);
  const std::string before = FolderState(folder.Path());
  const std::string inFolder = ReadFile(folder / "ordner/c.bin");

  TFaultEnv env;
  if (fault == TFault::Write)
    env.FailNthWrite(n);
  else
    env.FailNthOpen(n);
  TScriptedInteraction ui;
  const auto writer = MakeLibzipArchiveWriter();
  TOutcome outcome = TOutcome::Cancelled;
  try {
    outcome = RunZipSplit(input, env, ui, *writer).Outcome;
  } catch (const EKardomel& error) {
    EXPECT_NE(std::string(error.what()).find(folder.Path()), std::string::npos)
        << at << ": " << error.what();
  }
  EXPECT_TRUE(Hidden(folder.Path()).empty()) << at;
  EXPECT_FALSE(ui.Busy()) << at;
  EXPECT_EQ(ReadFile(folder / "ordner/c.bin"), inFolder) << at;
  if (outcome == TOutcome::Done) {
    EXPECT_NE(ui.Find("Datei wurde geteilt."), nullptr) << at;
    EXPECT_EQ(FileExists(archive), existed) << at;
    EXPECT_TRUE(FileExists(folder / "_a.KDM")) << at;
    return true;
  }
  EXPECT_EQ(ui.Find("Datei wurde geteilt."), nullptr) << at;
  // The selection and the user's archive as they were; a new archive gone.
  // Parts a failed split leaves are the split's to answer for.
  const std::string now = FolderState(folder.Path());
  for (const std::string name : {"a.bin", "b.txt"})
    EXPECT_EQ(LineOf(now, name), LineOf(before, name)) << at;
  if (LineOf(now, c.Archive) != LineOf(before, c.Archive)) {
    // Packed in full before the split failed, the user's archive is the
    // update asked for: whole, with its earlier entries.
    EXPECT_TRUE(existed) << at << ": the new archive was left";
    if (existed && HaveTool("unzip")) {
      EXPECT_EQ(Shell("unzip -tqq " + Quote(archive) + " > /dev/null"), 0) << at;
      EXPECT_NE(ShellOutput("unzip -Z1 " + Quote(archive)).find("alt.txt"), std::string::npos)
          << at;
    }
  }
  return false;
}

TEST(ZipFaultLoop, NothingLostNothingClaimedNothingLeftUntilItGetsThrough) {
  const TZipCase cases[] = {
      {"new archive", "_a.zip", [](const TTempFolder&, TZipSplitInput&) {}},
      {"user's archive updated", "_a.zip",
       [](const TTempFolder& folder, TZipSplitInput&) {
         // An older entry that the newer file on disk replaces, and one that stays.
         TArchiveInput earlier;
         WriteFile(folder / "alt.txt", "alt");
         earlier.Items = {folder / "alt.txt", folder / "a.bin"};
         earlier.ArchivePath = folder / "_a.zip";
         earlier.StorePaths = true;
         ASSERT_EQ(WriteArchive(earlier).Outcome, TArchiveOutcome::Created);
         SetModTime(folder / "a.bin", ::time(nullptr) + 10);
       }},
      {"self-extractor", "_a.exe",
       [](const TTempFolder& folder, TZipSplitInput& input) {
         WriteFile(folder / "stub.bin", "MZ" + PatternBytes(5000, 9));
         input.Zip.Sfx = true;
         input.StubPath = folder / "stub.bin";
       }},
  };
  for (const TZipCase& c : cases) {
    for (TFault fault : {TFault::Write, TFault::Open}) {
      int n = 1;
      for (; !RunOnce(c, fault, n); ++n) {
        ASSERT_LT(n, 300) << c.Name << " " << NameOf(fault) << ": never got through";
        if (::testing::Test::HasFatalFailure()) return;
      }
      EXPECT_GT(n, 4) << c.Name << " " << NameOf(fault);  // the loop did reach the faults
      RecordProperty(std::string(c.Name) + "_" + NameOf(fault), n);
    }
  }
}

}  // namespace
}  // namespace kardomel::testing
