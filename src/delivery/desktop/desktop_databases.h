// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the integration that other programs' entries share: the
// user's default application for descriptor files in mimeapps.list and the
// MIME and desktop databases built from the data folder. "On" notes what
// it found; "off" gives that back and rebuilds a database only where "on"
// changed it.
#pragma once

#include <string>

#include "delivery/desktop/integration_record.h"
#include "delivery/desktop/user_files.h"
#include "delivery/launcher.h"

namespace kardomel {

// Makes the program the default for descriptor files; a default of the
// user's own that it replaces is noted, line and place.
bool PutDefaultHandler(TUserFiles& files, TIntegrationRecord& record,
                       const std::string& mimeappsList);
// Takes the program out again and puts the user's own line back in its
// place; a list that "on" created and that holds nothing else goes.
bool GiveBackDefaultHandler(TUserFiles& files, const TIntegrationRecord& record,
                            const std::string& mimeappsList);

// Rebuilds the database of MimeFolder (DataHome/mime/) after our package
// went in, noting whether there was one before. Without the tool the
// desktop rebuilds it at its next start.
bool BuildMimeDatabase(TUserFiles& files, TIntegrationRecord& record, TLauncher& launcher,
                       const std::string& mimeFolder);
// After our package went out (Changed): a database that "on" created and
// that no other package needs goes, file by file; any other is rebuilt.
bool GiveBackMimeDatabase(TUserFiles& files, const TIntegrationRecord& record, TLauncher& launcher,
                          const std::string& mimeFolder, bool changed);

// The same for the desktop database (mimeinfo.cache) of ApplicationsFolder;
// one that "on" created goes, whatever other entries the folder holds.
bool BuildDesktopDatabase(TUserFiles& files, TIntegrationRecord& record, TLauncher& launcher,
                          const std::string& applicationsFolder);
bool GiveBackDesktopDatabase(TUserFiles& files, const TIntegrationRecord& record,
                             TLauncher& launcher, const std::string& applicationsFolder,
                             bool changed);

}  // namespace kardomel
