// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/start_argument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/errors.h"

namespace kardomel {
namespace {

// Each test gets its own new folder under /tmp, ending in a slash, so that dir_ + name gives a
// full path and the Folder field can be compared with dir_ as it stands.
class StartArgument : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kardomel-start-XXXXXX";
    // mkdtemp fills in the XXXXXX of the pattern in place and creates the folder. The slash is
    // added because ClassifiesByExtension expects Folder to equal dir_ exactly, slash included.
    dir_ = std::string(mkdtemp(pattern)) + "/";
  }
  // remove_all also deletes the files and subfolders that Touch and the tests left in the folder.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes one byte so the name exists as a regular file, then returns its full path for use as a
  // start argument.
  std::string Touch(const std::string& name) {
    std::ofstream(dir_ + name) << "x";
    return dir_ + name;
  }
  std::string dir_;
};

// Join covers kdm in any letter case and three-digit extensions from 001 to 099. Split covers 000,
// non-digits, 100, too few digits, other extensions, no extension, and a.kdm.txt, where only the
// last extension counts.
TEST_F(StartArgument, ClassifiesByExtension) {
  struct {
    const char* name;
    TStartCase expected;
  } cases[] = {
      {"set.KDM", TStartCase::Join},   {"set.kdm", TStartCase::Join},
      {"set.kDm", TStartCase::Join},   {"set.001", TStartCase::Join},
      {"set.099", TStartCase::Join},   {"set.042", TStartCase::Join},
      {"set.000", TStartCase::Split},  {"set.0ab", TStartCase::Split},
      {"set.100", TStartCase::Split},  {"set.5", TStartCase::Split},
      {"set.7z", TStartCase::Split},   {"set.txt", TStartCase::Split},
      {"set.zip", TStartCase::Split},  {"noextension", TStartCase::Split},
      {"link.lnk", TStartCase::Split}, {"a.kdm.txt", TStartCase::Split},
  };
  for (const auto& c : cases) {
    std::string path = Touch(c.name);
    // The second argument would itself be a Join name. Since the cases still expect Split, this
    // shows that only the first argument is classified.
    TStartArgument arg = ClassifyStartArgument({path, "ignored.001"});
    EXPECT_EQ(arg.Case, c.expected) << c.name;
    EXPECT_EQ(arg.Folder, dir_) << c.name;
    EXPECT_EQ(arg.FileName, c.name) << c.name;
  }
}

// Any start without an existing regular file as the first argument is Interactive. folder.001 has
// a Join extension but is a folder. In the last case the existing later.001 is only the second
// argument.
TEST_F(StartArgument, NoFileIsAnInteractiveStart) {
  std::filesystem::create_directory(dir_ + "folder.001");
  std::string file = Touch("later.001");
  struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no argument", {}},
      {"empty argument", {""}},
      {"missing file", {dir_ + "gone.001"}},
      {"a folder", {dir_ + "folder.001"}},
      {"only the first counts", {dir_ + "gone.txt", file}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyStartArgument(c.args).Case, TStartCase::Interactive) << c.name;
}

// By the table, Interactive plans None whatever the flags are. Join writes to KittFolder only when
// SendTo and KittSel are both set. Split with SplitSel but without Automatic only selects.
// Automatic splits, and SplitSel then picks SplitFolder.
TEST(AutoRun, PlansTheRunFromTheOptions) {
  TOptions o;
  o.KittFolder = "/kitt/";
  o.SplitFolder = "/split/";
  o.DstSize = "E-Mail 5MB";
  using A = TAutoRun::TAction;
  struct {
    const char* name;
    TStartCase startCase;
    bool sendTo, kittSel, automatic, splitSel;
    A action;
    bool sameDir;
    const char* folder;
  } cases[] = {
      {"interactive", TStartCase::Interactive, true, true, true, true, A::None, true, ""},
      {"join into source", TStartCase::Join, false, false, false, false, A::Join, true, ""},
      {"join folder needs the shell option", TStartCase::Join, false, true, false, false, A::Join,
       true, ""},
      {"join into chosen folder", TStartCase::Join, true, true, false, false, A::Join, false,
       "/kitt/"},
      {"split off", TStartCase::Split, true, false, false, true, A::SelectOnly, true, ""},
      {"split into source", TStartCase::Split, false, false, true, false, A::Split, true, ""},
      {"split into chosen folder", TStartCase::Split, false, false, true, true, A::Split, false,
       "/split/"},
  };
  // One TOptions is reused, and each case sets all four flags, so no flag carries over from the
  // previous case.
  for (const auto& c : cases) {
    o.SendTo = c.sendTo;
    o.KittSel = c.kittSel;
    o.Automatic = c.automatic;
    o.SplitSel = c.splitSel;
    TAutoRun run = PlanAutoRun(c.startCase, o);
    EXPECT_EQ(run.Action, c.action) << c.name;
    EXPECT_EQ(run.SameDir, c.sameDir) << c.name;
    EXPECT_EQ(run.DstFolder, c.folder) << c.name;
    // SizeText carries DstSize only for the Split action and is empty for every other action.
    EXPECT_EQ(run.SizeText, c.action == A::Split ? "E-Mail 5MB" : "") << c.name;
  }
}

// One call creates all missing parents, and a folder that already exists is accepted. An empty
// path, a path that is a file, and a path below a file each throw EKardomel with the same German
// text.
TEST_F(StartArgument, ForceFolderCreatesParentsOrRefuses) {
  ForceFolder(dir_ + "a/b/c");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "a/b/c"));
  ForceFolder(dir_ + "a/b/c");  // existing is fine
  Touch("plain");
  for (const std::string& bad : {std::string(), dir_ + "plain", dir_ + "plain/sub"}) {
    try {
      ForceFolder(bad);
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const EKardomel& e) {
      EXPECT_STREQ(e.what(), "Verzeichnis kann nicht erstellt werden") << bad;
    }
  }
}

}  // namespace
}  // namespace kardomel
