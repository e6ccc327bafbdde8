// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/path_names.h"

namespace kardomel {

std::string AddBackslash(const std::string& path) {
  // An empty path stays empty rather than becoming "/", the root.
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

std::string ExtractFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

// Index of the dot that starts the extension of the last component, or npos.
size_t ExtensionDot(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos) return dot;
  // A dot before the last '/' belongs to a folder name, so "a.d/b" has no extension.
  if (slash != std::string::npos && dot < slash) return std::string::npos;
  return dot;
}

}  // namespace

std::string ExtractFileExt(const std::string& path) {
  size_t dot = ExtensionDot(path);
  // Only the last dot counts, and the dot is part of the result: "a.tar.gz" gives ".gz".
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
  size_t dot = ExtensionDot(path);
  // No dot is added, so Extension brings its own: with ".txt", both "a/b" and "a/b.old" become
  // "a/b.txt".
  return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

}  // namespace kardomel
