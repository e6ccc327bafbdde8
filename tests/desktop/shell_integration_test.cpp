// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user desktop integration against a temporary XDG_DATA_HOME and
// XDG_CONFIG_HOME: the files and their modes after on / off / off again /
// on / on twice, the default-handler line among the user's own, a failing
// step that keeps the steps before it, and the entries run for real.
#include "delivery/desktop/shell_integration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "delivery/desktop/desktop_texts.h"
#include "delivery/desktop/embedded_data.h"
#include "fakes/fault_env.h"
#include "fakes/temp_folder.h"
#include "recording_launcher.h"

namespace kardomel::testing {
namespace {

// This is the line "on" places in the user's [Default Applications] section, in the same form
// WithDefaultApplication writes.
const std::string kOurLine = "application/x-kardomel-kdm=io.github.kardomel.Kardomel.desktop;";
// The user's list has a blank line between its two sections. Our line must go after gedit's line
// and before that blank line, and "off" must bring back these exact bytes.
const std::string kUserList =
    "[Default Applications]\n"
    "text/plain=org.gnome.gedit.desktop;\n"
    "\n"
    "[Added Associations]\n"
    "image/png=eog.desktop;\n";

// One file that "on" must write, given by its full path, its exact content and its permission
// bits.
struct TExpectedFile {
  std::string Path;
  std::string Content;
  mode_t Mode;
};

// Only the permission bits are returned, or -1 when stat fails, so a missing file fails the mode
// comparison instead of matching by chance.
int ModeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Each test gets a fresh home. Both folder paths end in a slash because names are appended to them
// directly. The data folder is not created, so the tests can see which folders the integration
// makes itself.
class ShellIntegrationTest : public ::testing::Test {
 protected:
  // SetUp creates only the config folder with the user's list and the program's folder. The data
  // folder is left for "on" to create.
  void SetUp() override {
    paths.DataHome = home / "data/";
    paths.ConfigHome = home / "config/";
    ::mkdir(paths.ConfigHome.c_str(), 0755);
    WriteFile(paths.ConfigHome + "mimeapps.list", kUserList);
    // A program path that needs quoting in every entry.
    ::mkdir((home / "Kardomel 9").c_str(), 0755);
    WriteFile(kProgram, "#!/bin/sh\n");
  }
  // Only TIntegrationOutcome::Done counts as true; any other outcome, including ProgramMissing,
  // gives false.
  bool Apply(bool on) {
    return ApplyShellIntegration(on, kProgram, *TEnv::Default(), launcher, paths) ==
           TIntegrationOutcome::Done;
  }

  // These are the files "on" writes in full. The Dolphin service menu and the two scripts are 0755
  // and the rest are 0644. The Caja script is the only one under the config folder.
  std::vector<TExpectedFile> Expected() const {
    const std::string& d = paths.DataHome;
    std::vector<TExpectedFile> files = {
        {d + "mime/packages/kardomel.xml",
         std::string(EmbeddedDataFile("mime/packages/kardomel.xml")), 0644},
        {d + "applications/" + kDesktopId, DesktopEntry(kProgram), 0644},
        {d + "Thunar/sendto/kardomel.desktop", ThunarSendTo(kProgram), 0644},
        {d + "kio/servicemenus/kardomel.desktop", DolphinServiceMenu(kProgram), 0755},
        {d + "nautilus/scripts/Kardomel", FileManagerScript(kProgram), 0755},
        {paths.ConfigHome + "caja/scripts/Kardomel", FileManagerScript(kProgram), 0755},
        {d + "nemo/actions/kardomel.nemo_action", NemoAction(kProgram), 0644},
    };
    for (const char* size :
         {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
      const std::string rel = std::string("icons/hicolor/") + size + "/apps/kardomel.png";
      files.push_back({d + rel, std::string(EmbeddedDataFile(rel)), 0644});
    }
    const std::string svg = "icons/hicolor/scalable/apps/kardomel.svg";
    files.push_back({d + svg, std::string(EmbeddedDataFile(svg)), 0644});
    return files;
  }

  TTempFolder home;
  // home must be declared before kProgram, because members are initialised in declaration order
  // and kProgram is built from home.
  const std::string kProgram = home / "Kardomel 9/kardomel";
  TShellPaths paths;
  TRecordingLauncher launcher;
};

// The rows run in sequence on one home, so each row checks the state left by all the rows before
// it.
TEST_F(ShellIntegrationTest, OnWritesOffRemovesAndRepeatingChangesNothing) {
  const struct {
    const char* name;
    bool on;
  } rows[] = {
      {"on", true},           {"off", false},     {"off again", false},
      {"on after off", true}, {"on twice", true},
  };
  struct stat firstEntry {};
  for (const auto& row : rows) {
    // Clearing the calls lets each row compare only the tool runs it caused itself.
    launcher.Calls.clear();
    EXPECT_TRUE(Apply(row.on)) << row.name;

    for (const TExpectedFile& file : Expected()) {
      if (!row.on) {
        EXPECT_FALSE(FileExists(file.Path)) << row.name << ": " << file.Path;
        continue;
      }
      // An empty expected text would pass against an empty file, so the check stops there instead.
      ASSERT_FALSE(file.Content.empty()) << file.Path;
      EXPECT_EQ(ReadFile(file.Path), file.Content) << row.name << ": " << file.Path;
      EXPECT_EQ(ModeOf(file.Path), static_cast<int>(file.Mode)) << row.name << ": " << file.Path;
    }
    const std::string list = ReadFile(paths.ConfigHome + "mimeapps.list");
    // The expected list is kUserList with our line placed before the blank line that ends the
    // first section.
    EXPECT_EQ(list, row.on ? "[Default Applications]\n"
                             "text/plain=org.gnome.gedit.desktop;\n" +
                                 kOurLine +
                                 "\n"
                                 "\n"
                                 "[Added Associations]\n"
                                 "image/png=eog.desktop;\n"
                           : kUserList)
        << row.name;
    // The databases "on" built from nothing go with "off" instead of being
    // rebuilt empty (this launcher builds none).
    std::vector<std::string> calls;
    // Each tool gets its folder with a trailing slash, exactly as the launcher records it.
    if (row.on)
      calls = {"update-mime-database " + paths.DataHome + "mime/",
               "update-desktop-database " + paths.DataHome + "applications/"};
    EXPECT_EQ(launcher.Calls, calls) << row.name;
    // "Off" leaves none of the folders "on" made.
    EXPECT_EQ(FileExists(paths.DataHome), row.on) << row.name;

    struct stat entry {};
    ::stat((paths.DataHome + "applications/" + kDesktopId).c_str(), &entry);
    // "On twice" directly follows "on after off", so firstEntry holds the entry as the first of
    // those two runs wrote it.
    if (std::string(row.name) == "on after off") firstEntry = entry;
    // An unchanged inode and modification time show the file was neither rewritten nor replaced.
    if (std::string(row.name) == "on twice") {
      // The second OK finds everything in place and writes nothing.
      EXPECT_EQ(entry.st_ino, firstEntry.st_ino);
      EXPECT_EQ(entry.st_mtim.tv_nsec, firstEntry.st_mtim.tv_nsec);
      EXPECT_EQ(entry.st_mtim.tv_sec, firstEntry.st_mtim.tv_sec);
    }
  }
}

// On a non-root run, the data folder's 0555 mode blocks creating anything inside it. The mode is
// put back at the end so the temporary home can be removed.
TEST_F(ShellIntegrationTest, ADataFolderThatCannotBeWrittenFailsSilently) {
  // Root writes into read-only folders; for it a file stands where the
  // folder's sub-folders would have to be made.
  if (::geteuid() == 0) {
    WriteFile(home / "data", "not a folder");
  } else {
    ::mkdir(paths.DataHome.c_str(), 0555);
  }
  // The first data write fails, so every later step is skipped: the list is untouched, no Caja
  // folder is made, and no tool runs.
  EXPECT_FALSE(Apply(true));
  EXPECT_EQ(ReadFile(paths.ConfigHome + "mimeapps.list"), kUserList);
  EXPECT_FALSE(FileExists(paths.ConfigHome + "caja"));
  EXPECT_TRUE(launcher.Calls.empty());
  // Off has nothing to remove and succeeds.
  EXPECT_TRUE(Apply(false));
  ::chmod(paths.DataHome.c_str(), 0755);
}

TEST_F(ShellIntegrationTest, AProgramThatIsNotThereOrNoEntryCanHoldWritesNothing) {
  // This file really exists, yet its name holds a line break that would start a new line in every
  // entry, so it must still be refused.
  WriteFile(home / "a\nExec=evil", "");
  // The refused programs are a bare name, a name with a line break, an empty string, a path under
  // a missing folder, and a folder.
  for (const std::string& program : {std::string("kardomel"), home / "a\nExec=evil",
                                     std::string(""), home / "missing/kardomel", home.Path()}) {
    EXPECT_EQ(ApplyShellIntegration(true, program, *TEnv::Default(), launcher, paths),
              TIntegrationOutcome::ProgramMissing)
        << program;
    EXPECT_FALSE(FileExists(paths.DataHome)) << program;
  }
}

// A file where the Thunar folder belongs makes that step fail. The MIME package, desktop entry and
// list line written before it stay in place, and the Dolphin and Nemo steps after it never run.
TEST_F(ShellIntegrationTest, AFailingStepKeepsTheStepsBeforeIt) {
  ::mkdir(paths.DataHome.c_str(), 0755);
  WriteFile(home / "data/Thunar", "a file where Thunar's folder belongs");
  EXPECT_FALSE(Apply(true));
  EXPECT_TRUE(FileExists(paths.DataHome + "mime/packages/kardomel.xml"));
  EXPECT_TRUE(FileExists(paths.DataHome + "applications/" + kDesktopId));
  EXPECT_NE(ReadFile(paths.ConfigHome + "mimeapps.list").find(kOurLine), std::string::npos);
  EXPECT_FALSE(FileExists(paths.DataHome + "kio"));
  EXPECT_FALSE(FileExists(paths.DataHome + "nemo"));
  // What the failing run did is in its record: "off" undoes it.
  EXPECT_TRUE(Apply(false));
  // Only the blocking file remains after "off"; everything the failing run created has been
  // removed.
  EXPECT_EQ(ListNames(paths.DataHome), std::vector<std::string>{"Thunar"});
  EXPECT_EQ(ReadFile(paths.ConfigHome + "mimeapps.list"), kUserList);
}

TEST_F(ShellIntegrationTest, AnOffThatFailsHalfwayCanBeRepeated) {
  const std::string thunar = paths.DataHome + "Thunar/sendto/kardomel.desktop";
  const std::string nemo = paths.DataHome + "nemo/actions/kardomel.nemo_action";
  ::mkdir(paths.DataHome.c_str(), 0755);
  ::mkdir((paths.DataHome + "Thunar").c_str(), 0755);
  ::mkdir((paths.DataHome + "Thunar/sendto").c_str(), 0755);
  // The user's own Thunar entry is in place before "on", so "off" has to give it back.
  WriteFile(thunar, "the user's own\n");
  ASSERT_TRUE(Apply(true));

  TFaultEnv env;
  // Deleting the Nemo action fails, so "off" stops with Failed. The Thunar entry has already been
  // restored by then.
  env.FailDelete(nemo);
  EXPECT_EQ(ApplyShellIntegration(false, kProgram, env, launcher, paths),
            TIntegrationOutcome::Failed);
  EXPECT_TRUE(FileExists(nemo));
  EXPECT_EQ(ReadFile(thunar), "the user's own\n");
  // The second run finds the user's file given back and leaves it.
  EXPECT_TRUE(Apply(false));
  EXPECT_FALSE(FileExists(nemo));
  EXPECT_EQ(ReadFile(thunar), "the user's own\n");
  EXPECT_EQ(ListNames(paths.DataHome), std::vector<std::string>{"Thunar"});
  EXPECT_EQ(ReadFile(paths.ConfigHome + "mimeapps.list"), kUserList);
}

// Absolute XDG values are used with a trailing slash added. Unset, empty or relative values fall
// back to HOME's .local/share and .config. Without HOME, the call returns false.
TEST(ShellPaths, TheEnvironmentNamesTheFolders) {
  const struct {
    const char* name;
    const char* data;
    const char* config;
    const char* home;
    bool ok;
    std::string dataHome, configHome;
  } cases[] = {
      {"both set", "/x/data", "/x/config/", "/home/u", true, "/x/data/", "/x/config/"},
      {"unset", nullptr, nullptr, "/home/u", true, "/home/u/.local/share/", "/home/u/.config/"},
      {"relative values do not count", "data", "", "/home/u", true, "/home/u/.local/share/",
       "/home/u/.config/"},
      {"nothing at all", nullptr, nullptr, nullptr, false, "", ""},
  };
  auto set = [](const char* name, const char* value) {
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  // The tester's HOME is saved here and restored after the loop, because the cases overwrite it.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const auto& c : cases) {
    set("XDG_DATA_HOME", c.data);
    set("XDG_CONFIG_HOME", c.config);
    set("HOME", c.home);
    TShellPaths paths;
    EXPECT_EQ(ShellPathsFromEnvironment(paths), c.ok) << c.name;
    // When the call returns false, the folder values are not checked.
    if (c.ok) {
      EXPECT_EQ(paths.DataHome, c.dataHome) << c.name;
      EXPECT_EQ(paths.ConfigHome, c.configHome) << c.name;
    }
  }
  set("XDG_DATA_HOME", nullptr);
  set("XDG_CONFIG_HOME", nullptr);
  set("HOME", home.empty() ? nullptr : home.c_str());
}

}  // namespace
}  // namespace kardomel::testing
