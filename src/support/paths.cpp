#include "support/paths.h"

#include <limits.h>
#include <unistd.h>

#include "support/path_names.h"

namespace kardomel {

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string relative = path;
  while (relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
  return AddBackslash(cwd) + relative;
}

std::string ProgramFolder(const std::string& fallback) {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return fallback;
  return ExtractFilePath(std::string(self, static_cast<size_t>(length)));
}

}  // namespace kardomel
