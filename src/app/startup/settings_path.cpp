// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/settings_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "support/errors.h"
#include "support/ini/qel_ini_file.h"
#include "support/path_names.h"
#include "support/paths.h"

namespace kardomel {

std::string SettingsFilePath(const char* xdgConfigHome, const char* home,
                             const std::string& programFolder) {
  std::string base;
  // Only absolute values count: a relative XDG_CONFIG_HOME is skipped in favour of HOME, e.g. HOME
  // "/home/a" gives "/home/a/.config/Kardomel/Kardomel.INI".
  if (xdgConfigHome && xdgConfigHome[0] == '/')
    base = xdgConfigHome;
  else if (home && home[0] == '/')
    base = AddBackslash(home) + ".config";
  if (base.empty()) return AddBackslash(programFolder) + "Kardomel.INI";
  std::string folder = AddBackslash(base) + "Kardomel/";
  std::error_code ignored;
  // The error is dropped; the path is returned even when the folder could not be made.
  std::filesystem::create_directories(folder, ignored);
  return folder + "Kardomel.INI";
}

std::string SettingsFilePath() {
  return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ProgramFolder());
}

std::string SettingsPathNotAFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A path that cannot be looked at (a folder on the way without access)
  // cannot be written either; the save says so with the system's reason.
  if (error || status.type() == std::filesystem::file_type::not_found) return "";
  // status follows links, so a link to a regular file passes as that file.
  if (std::filesystem::is_regular_file(status)) return "";
  if (std::filesystem::is_directory(status)) return path + " ist ein Ordner, keine Datei.";
  return path + " ist keine gewöhnliche Datei.";
}

std::string SettingsFileUnreadable(const std::string& path) {
  // A fresh ini object reports its own read error; 0 also covers a missing file.
  const int error = TqelIniFile(path).ReadError();
  if (error == 0) return "";
  return path + " kann nicht gelesen werden (" + SystemErrorReason(error) + ").";
}

std::string SettingsPathProblem(const std::string& path) {
  const std::string notAFile = SettingsPathNotAFile(path);
  // The not-a-file sentence comes first; reading is checked only when the path is missing or a
  // file.
  return notAFile.empty() ? SettingsFileUnreadable(path) : notAFile;
}

}  // namespace kardomel
