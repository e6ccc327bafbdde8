// SPDX-License-Identifier: GPL-3.0-or-later
// "integrate on" then "off" gives the user back the home folder as it was,
// byte for byte and folder for folder: the user's own default for the type
// and a Thunar entry of the same name come back, and nothing of ours is
// left, neither folders nor the databases the desktop's tools built.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "delivery/desktop/desktop_texts.h"
#include "delivery/desktop/integration_record.h"
#include "delivery/desktop/shell_integration.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Every entry under Folder: a folder as "folder", a file as its mode and content.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    const std::string name = path.substr(folder.size());
    if (entry.is_directory()) {
      entries[name] = "folder";
      continue;
    }
    struct stat info;
    ::stat(path.c_str(), &info);
    entries[name] = std::to_string(info.st_mode & 07777) + " " + ReadFile(path);
  }
  return entries;
}

const std::string kUserDefault = "application/x-kardomel-kdm = org.example.Viewer.desktop;";
const std::string kUserThunar = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %f\n";

// A home that holds the user's own default for descriptor files, between
// other lines, a Thunar entry named as ours, and a desktop entry of another
// program.
void FillUsersHome(const TTempFolder& home) {
  for (const char* folder :
       {"config", "data", "data/Thunar", "data/Thunar/sendto", "data/applications"})
    ::mkdir((home / folder).c_str(), 0755);
  WriteFile(home / "config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop;\n" +
                                               kUserDefault + "\nimage/png=b.desktop;\n");
  WriteFile(home / "data/Thunar/sendto/kardomel.desktop", kUserThunar);
  WriteFile(home / "data/applications/org.example.Viewer.desktop",
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n"
            "MimeType=text/plain;\n");
  // A MIME type of the user's own, its database built: "off" rebuilds it
  // without ours.
  ::mkdir((home / "data/mime").c_str(), 0755);
  ::mkdir((home / "data/mime/packages").c_str(), 0755);
  WriteFile(home / "data/mime/packages/mine.xml",
            "<?xml version=\"1.0\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-mine\"><glob pattern=\"*.mine\"/></mime-type>\n"
            "</mime-info>\n");
  Shell("update-mime-database " + Quote(home / "data/mime") + " >/dev/null 2>&1");
}

TEST(IntegrationRoundTrip, OffGivesBackWhatOnFound) {
  const struct {
    const char* name;
    bool usersHome;
  } rows[] = {{"empty home", false}, {"the user's own default and Thunar entry", true}};
  for (const auto& row : rows) {
    TTempFolder home;
    const std::string program = home / "kardomel";
    WriteFile(program, "#!/bin/sh\n");
    ::mkdir((home / "home").c_str(), 0755);
    TShellPaths paths{home / "home/data/", home / "home/config/"};
    if (row.usersHome) {
      TTempFolder scratch;
      FillUsersHome(scratch);
      ASSERT_EQ(Shell("cp -a " + Quote(scratch.Path()) + ". " + Quote(home / "home/")), 0);
    }
    const auto before = Snapshot(home / "home/");
    // The real database tools, where installed: their caches must go too.
    TPosixLauncher launcher;
    auto apply = [&](bool on) {
      return ApplyShellIntegration(on, program, *TEnv::Default(), launcher, paths);
    };

    ASSERT_EQ(apply(true), TIntegrationOutcome::Done) << row.name;
    ASSERT_EQ(apply(true), TIntegrationOutcome::Done) << row.name << ": on twice";
    EXPECT_EQ(ReadFile(paths.DataHome + "Thunar/sendto/kardomel.desktop"), ThunarSendTo(program));
    EXPECT_NE(ReadFile(paths.ConfigHome + "mimeapps.list")
                  .find("\napplication/x-kardomel-kdm=" + std::string(kDesktopId) + ";\n"),
              std::string::npos)
        << row.name;

    ASSERT_EQ(apply(false), TIntegrationOutcome::Done) << row.name;
    EXPECT_EQ(Snapshot(home / "home/"), before) << row.name;
    EXPECT_EQ(apply(false), TIntegrationOutcome::Done) << row.name << ": off again";
    EXPECT_EQ(Snapshot(home / "home/"), before) << row.name;
  }
}

}  // namespace
}  // namespace kardomel::testing
