// SPDX-License-Identifier: GPL-3.0-or-later
// "kardomel-cli integrate on|off" runs the same integration for the
// folders of the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/cli_helpers.h"
#include "delivery/desktop/desktop_texts.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// The test sets XDG_DATA_HOME and XDG_CONFIG_HOME for the whole process, so the CLI run through
// TEnv::Default() writes under the temporary home. Both are unset at the end so later tests are
// not affected.
TEST(CliIntegrate, OnAndOffForTheEnvironmentsFolders) {
  TTempFolder home;
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  // This is where "on" writes the desktop entry: the data folder's applications/ folder plus
  // kDesktopId.
  const std::string entry = home / "data/applications/" + kDesktopId;
  const std::string program = home / "kardomel";

  // A program that is not there is refused before anything is written.
  TCliRun missing = Cli({"integrate", "on", "--program", program}, *TEnv::Default());
  // The refusal names the path in its error text and happens before any write, so the data folder
  // is never made.
  EXPECT_EQ(missing.Code, kExitRefused);
  EXPECT_NE(missing.Err.find(program), std::string::npos) << missing.Err;
  EXPECT_FALSE(FileExists(home / "data"));

  // The program only has to exist for "on" to accept it; a bare shell header is enough.
  WriteFile(program, "#!/bin/sh\n");
  TCliRun on = Cli({"integrate", "on", "--program", program}, *TEnv::Default());
  EXPECT_EQ(on.Code, kExitDone) << on.Err;
  EXPECT_EQ(ReadFile(entry), DesktopEntry(program));
  EXPECT_NE(ReadFile(home / "config/mimeapps.list")
                .find("application/x-kardomel-kdm=" + std::string(kDesktopId) + ";"),
            std::string::npos);

  TCliRun off = Cli({"integrate", "off"}, *TEnv::Default());
  EXPECT_EQ(off.Code, kExitDone) << off.Err;
  EXPECT_FALSE(FileExists(entry));

  // A missing state word and an unknown one both end in kExitUsage.
  EXPECT_EQ(Cli({"integrate"}, *TEnv::Default()).Code, kExitUsage);
  EXPECT_EQ(Cli({"integrate", "maybe"}, *TEnv::Default()).Code, kExitUsage);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kardomel::testing
