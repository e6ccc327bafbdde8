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

}  // namespace kardomel
