// SPDX-License-Identifier: GPL-3.0-or-later
// Ties the program into the desktop for the current user, freedesktop
// style and without root: descriptor files (*.kdm) open with the program,
// and the file managers offer it for any file. "On" writes every entry,
// "off" gives back what was there before; a run that finds its entries in
// place changes nothing. An installed package puts the same entries under
// /usr/share for every user; this is for a program that is not installed.
#pragma once

#include <string>

#include "delivery/launcher.h"
#include "engine/env.h"

namespace kardomel {

// The user's data and configuration folders, each ending in '/'.
struct TShellPaths {
  std::string DataHome;    // $XDG_DATA_HOME, else ~/.local/share/
  std::string ConfigHome;  // $XDG_CONFIG_HOME, else ~/.config/
};

// The folders as the environment names them; relative values do not count
// (as the base-directory rules say). False when neither they nor HOME are set.
bool ShellPathsFromEnvironment(TShellPaths& paths);

enum class TIntegrationOutcome {
  Done,
  ProgramMissing,  // "on" for a program that is not there: nothing written
  Failed,          // a step failed; the steps before it stay done
};

// The entries, in the order they are written, with their places under
// DataHome or ConfigHome:
//   mime/packages/kardomel.xml, then update-mime-database on DataHome/mime;
//   applications/io.github.kardomel.Kardomel.desktop (Exec and TryExec =
//   ProgramPath), the default handler line in ConfigHome/mimeapps.list,
//   then update-desktop-database;
//   the icons under icons/hicolor/ (all sizes and scalable);
//   Thunar/sendto/kardomel.desktop, kio/servicemenus/kardomel.desktop
//   (executable), nautilus/scripts/Kardomel and ConfigHome/caja/scripts/Kardomel
//   (executable scripts), nemo/actions/kardomel.nemo_action.
// Thunar's custom actions (uca.xml) are shared with other programs and not
// touched. The database tools run through Launcher; a missing one is passed
// over. "On" keeps a record under DataHome/kardomel/integration/ of what it
// found: a user's own file where an entry goes waits there, the user's own
// default for the type is noted, and so are the folders and databases it
// created. "Off" gives all that back: the user's files and default return,
// our files go, a database "on" created goes unless another program's
// files need it (else it is rebuilt), the folders "on" made go when empty.
// The first step of "on" that fails ends the run silently; the steps
// before it stay done and in the record. "On" needs ProgramPath to be an
// absolute path to a file, without a line break; "off" does not look at it.
TIntegrationOutcome ApplyShellIntegration(bool on, const std::string& programPath, TEnv& env,
                                          TLauncher& launcher, const TShellPaths& paths);

// The same for the folders of the environment and the real system. Called
// by the options dialog's OK with the state of "Verknüpfung zu
// Kardomel-Dateien erstellen" and the absolute path of the running
// program, and by "kardomel-cli integrate on|off".
TIntegrationOutcome ApplyShellIntegration(bool on, const std::string& programPath,
                                          TLauncher& launcher);

}  // namespace kardomel
