// SPDX-License-Identifier: GPL-3.0-or-later
// "cmake --install" into a temporary prefix: the programs under bin/, the
// self-extractor under libexec/, and under share/ the entries a desktop
// reads, each passing its validator where that is installed, and no
// database written by the install itself.
#include <gtest/gtest.h>

#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// The result holds paths relative to the install prefix. The base list is always expected, and the
// GUI and self-extractor builds add their own files through the compile-time flags.
std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> expected = {
      "bin/kardomel-cli",
      "share/mime/packages/kardomel.xml",
      "share/icons/hicolor/scalable/apps/kardomel.svg",
      "share/man/man1/kardomel-cli.1.gz",
      "share/bash-completion/completions/kardomel-cli",
      "share/doc/kardomel/copyright",
      "share/doc/kardomel/changelog.gz",
  };
  // Eight fixed PNG sizes sit next to the scalable SVG listed above; both must be present.
  for (const char* size :
       {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
    expected.push_back(std::string("share/icons/hicolor/") + size + "/apps/kardomel.png");
#ifdef KARDOMEL_WITH_GUI
  // A GUI build adds the second program, its man page, the desktop entry, the metainfo file and
  // four file-manager entries.
  for (const char* file :
       {"bin/kardomel", "share/man/man1/kardomel.1.gz",
        "share/applications/io.github.kardomel.Kardomel.desktop",
        "share/metainfo/io.github.kardomel.Kardomel.metainfo.xml",
        "share/Thunar/sendto/kardomel.desktop", "share/kio/servicemenus/kardomel.desktop",
        "share/nemo/actions/kardomel.nemo_action", "share/file-manager/actions/kardomel.desktop"})
    expected.push_back(file);
#endif
#ifdef KARDOMEL_WITH_STUB
  expected.push_back("libexec/kardomel/sfx32pro.bin");
#endif
  return expected;
}

// The install runs with the cmake binary and build folder that the build passes in as
// KARDOMEL_CMAKE and KARDOMEL_BUILD_DIR. It goes into a fresh prefix, and its output is discarded
// so only the exit code counts.
TEST(Install, PutsProgramsAndDesktopFilesInPlace) {
  TTempFolder prefix;
  ASSERT_EQ(Shell(Quote(KARDOMEL_CMAKE) + " --install " + Quote(KARDOMEL_BUILD_DIR) + " --prefix " +
                  Quote(prefix.Path()) + " >/dev/null"),
            0);
  // Streaming the path makes every missing file get reported, rather than only the first.
  for (const std::string& file : ExpectedFiles()) EXPECT_TRUE(FileExists(prefix / file)) << file;
  // test -x returns 0 only when the file has its execute bit.
  EXPECT_EQ(Shell("test -x " + Quote(prefix / "bin/kardomel-cli")), 0);
  // The stub is a Windows program: data for the zip step, not run here.
  EXPECT_FALSE(FileExists(prefix / "bin/sfx32pro.bin"));
  // The stub must be installed without the execute bit, so test -x returns nonzero here.
  EXPECT_NE(Shell("test -x " + Quote(prefix / "libexec/kardomel/sfx32pro.bin")), 0);
  // Neither cache may exist. Building the MIME and desktop databases is left to whatever manages
  // the prefix.
  EXPECT_FALSE(FileExists(prefix / "share/mime/mime.cache"));
  EXPECT_FALSE(FileExists(prefix / "share/applications/mimeinfo.cache"));
#ifdef KARDOMEL_WITH_GUI
  for (const char* file :
       {"share/applications/io.github.kardomel.Kardomel.desktop",
        "share/Thunar/sendto/kardomel.desktop", "share/kio/servicemenus/kardomel.desktop",
        "share/file-manager/actions/kardomel.desktop"}) {
    // Installed entries name the program by its bare name, found through PATH. Per-user
    // integration writes an absolute path instead.
    const std::string entry = ReadFile(prefix / file);
    EXPECT_NE(entry.find("\nExec=kardomel %f\n"), std::string::npos) << file;
    EXPECT_NE(entry.find("\nTryExec=kardomel\n"), std::string::npos) << file;
  }
#endif
}

#ifdef KARDOMEL_WITH_STUB
// The installed CLI runs from inside the prefix, so its self-extractor can only come from the
// prefix's libexec folder. The --count 2 option splits report.txt into parts named _report.001 and
// so on.
TEST(Install, TheInstalledProgramFindsTheSelfExtractorUnderLibexec) {
  TTempFolder prefix;
  ASSERT_EQ(Shell(Quote(KARDOMEL_CMAKE) + " --install " + Quote(KARDOMEL_BUILD_DIR) + " --prefix " +
                  Quote(prefix.Path()) + " >/dev/null"),
            0);
  WriteFile(prefix / "report.txt", "a report");
  ASSERT_EQ(
      Shell("cd " + Quote(prefix.Path()) + " && bin/kardomel-cli split --zip --sfx --count 2 " +
            "report.txt >/dev/null 2>&1"),
      0);
  // The parts of a self-extracting archive start with the Windows program.
  EXPECT_EQ(ReadFile(prefix / "_report.001").substr(0, 2), "MZ");
}
#endif

// Each row names the tool looked up with command -v, the full command, and the file it is given
// relative to the prefix.
TEST(Install, EveryEntryPassesItsValidator) {
  TTempFolder prefix;
  ASSERT_EQ(Shell(Quote(KARDOMEL_CMAKE) + " --install " + Quote(KARDOMEL_BUILD_DIR) + " --prefix " +
                  Quote(prefix.Path()) + " >/dev/null"),
            0);
  // Each validator where it is installed (desktop-file-utils, appstream,
  // libxml2-utils, shared-mime-info); a warning counts as a failure.
  const struct {
    const char* tool;
    const char* command;
    const char* file;
  } checks[] = {
#ifdef KARDOMEL_WITH_GUI
      {"desktop-file-validate", "desktop-file-validate",
       "share/applications/io.github.kardomel.Kardomel.desktop"},
      {"desktop-file-validate", "desktop-file-validate", "share/Thunar/sendto/kardomel.desktop"},
      {"appstreamcli", "appstreamcli validate --no-net --explain",
       "share/metainfo/io.github.kardomel.Kardomel.metainfo.xml"},
      {"xmllint", "xmllint --noout", "share/metainfo/io.github.kardomel.Kardomel.metainfo.xml"},
#endif
      {"xmllint", "xmllint --noout", "share/mime/packages/kardomel.xml"},
      {"update-mime-database", "update-mime-database", "share/mime"},
  };
  for (const auto& check : checks) {
    // A tool that is not installed skips its row silently, so only the tools present are checked.
    if (Shell(std::string("command -v ") + check.tool + " >/dev/null") != 0) continue;
    // One output file serves every check; the > redirection overwrites it each time.
    const std::string out = prefix / "out.txt";
    EXPECT_EQ(Shell(std::string(check.command) + " " + Quote(prefix / check.file) + " >" +
                    Quote(out) + " 2>&1"),
              0)
        << check.tool << ": " << ReadFile(out);
    // Some validators exit 0 while still printing warnings, so any "W:" in the output also fails
    // the row.
    EXPECT_EQ(ReadFile(out).find("W:"), std::string::npos) << check.tool << ": " << ReadFile(out);
  }
}

}  // namespace
}  // namespace kardomel::testing
