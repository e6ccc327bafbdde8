// SPDX-License-Identifier: GPL-3.0-or-later
// Names and folders of paths. Paths are UTF-8 byte strings with '/' as the
// separator.
#pragma once

#include <string>

namespace kardomel {

// Path unchanged when empty or already ending in the separator, otherwise
// Path followed by '/'. Every folder passes through it before a name is added.
std::string AddBackslash(const std::string& path);

// Name part after the last '/', the whole text when there is none.
std::string ExtractFileName(const std::string& path);
// Folder part up to and including the last '/', empty when there is none.
std::string ExtractFilePath(const std::string& path);
// Extension of the last path component from its last dot on ("" when none).
std::string ExtractFileExt(const std::string& path);
// Replaces the extension of the last path component (from its last dot on)
// by Extension, or appends Extension when the name has no dot.
std::string ChangeFileExt(const std::string& path, const std::string& extension);

}  // namespace kardomel
