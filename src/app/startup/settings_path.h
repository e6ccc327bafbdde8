// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file lives: $XDG_CONFIG_HOME/Kardomel/Kardomel.INI
// (~/.config when the variable is unset), else beside the program.
#pragma once

#include <string>

namespace kardomel {

// The settings file's path from the two variables (null when unset). Creates
// the "Kardomel" folder with its parents; a folder that cannot be created is
// not reported and keeps the path (saving fails later). Only when neither
// variable names an absolute folder: ProgramFolder + "Kardomel.INI".
std::string SettingsFilePath(const char* xdgConfigHome, const char* home,
                             const std::string& programFolder);

// SettingsFilePath for this process's environment and program file.
std::string SettingsFilePath();

// Empty when Path is missing or a file (a link to a file counts as the
// file); otherwise the sentence that names what stands there instead, such as
// "… ist ein Ordner, keine Datei.": the settings can be neither read from it
// nor saved to it.
std::string SettingsPathNotAFile(const std::string& path);

// Empty when the file at Path was read, is missing, or is no file; otherwise
// the sentence that says it could not be read and why ("… kann nicht gelesen
// werden (Zugriff verweigert)."). It holds the user's settings, which the
// window then does not have: a save would put the defaults in their place.
std::string SettingsFileUnreadable(const std::string& path);

// What stands against reading and saving the settings at Path: the sentence
// of SettingsPathNotAFile or, failing that, of SettingsFileUnreadable; empty
// when nothing does.
std::string SettingsPathProblem(const std::string& path);

}  // namespace kardomel
