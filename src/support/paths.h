// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the user typed them, made absolute so that messages name the
// full path.
#pragma once

#include <string>

namespace kardomel {

// Path unchanged when absolute, else joined to the working folder (a
// leading "./" dropped).
std::string AbsolutePath(const std::string& path);

// Folder of the running program file, ending in '/'; Fallback when the
// system does not say. The settings file, the self-extractor and the desktop
// program are looked for there.
std::string ProgramFolder(const std::string& fallback = "./");

// A file the program reads but does not run, such as the self-extractor
// stub: beside the program where it lies there (the build tree), else in
// the folder the install gives such files, found from the program's folder
// (bin/../libexec/kardomel/), so that an installed tree can be moved whole.
std::string CompanionFilePath(const std::string& name);

}  // namespace kardomel
