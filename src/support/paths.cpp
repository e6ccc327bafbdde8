// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/paths.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>

#include "support/path_names.h"

namespace kardomel {

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  // When the working folder cannot be read, the path is returned still relative.
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string relative = path;
  while (relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
  // getcwd gives no trailing '/' except for the root, and AddBackslash leaves the root as it is.
  return AddBackslash(cwd) + relative;
}

std::string ProgramFolder(const std::string& fallback) {
  char self[PATH_MAX];
  // readlink does not end its result with a NUL, so the returned length builds the string.
  // /proc/self/exe is the Linux link to the running program.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return fallback;
  return ExtractFilePath(std::string(self, static_cast<size_t>(length)));
}

std::string CompanionFilePath(const std::string& name) {
  const std::string folder = ProgramFolder();
  const std::string beside = folder + name;
  // Only existence is checked here, not whether the file can be read.
  if (::access(beside.c_str(), F_OK) == 0) return beside;
  // The program's folder is its real path, so ".." steps out of it lexically.
  const std::filesystem::path installed =
      std::filesystem::path(folder) / KARDOMEL_COMPANION_FROM_BIN / name;
  return installed.lexically_normal().string();
}

}  // namespace kardomel
