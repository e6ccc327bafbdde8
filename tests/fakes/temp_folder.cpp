// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kardomel::testing {

// mkdtemp fills in the XXXXXX in place; on failure path_ becomes "/tmp/", which the destructor
// recognises and leaves alone.
TTempFolder::TTempFolder() {
  char pattern[] = "/tmp/kardomel-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    path_ = "/tmp/";
    return;
  }
  path_ = std::string(made) + "/";
}

TTempFolder::~TTempFolder() {
  if (path_ == "/tmp/") return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Each byte takes the top 8 bits of a linear congruential step; the seed enters the starting
// state, so different seeds give different streams. Size 0 gives "".
std::string PatternBytes(int64_t size, uint32_t seed) {
  std::string out(static_cast<size_t>(size), '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (auto& c : out) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return out;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling link still counts as existing, while FileSize
  // follows it and gives -1.
  return ::lstat(path.c_str(), &info) == 0;
}

int64_t FileSize(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

std::vector<std::string> ListNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error-code form makes a missing folder give an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  // -1 also covers a command ended by a signal.
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Wraps the path in single quotes and turns each embedded quote into close, escaped quote, reopen:
// a'b becomes 'a'\''b'.
std::string Quote(const std::string& path) {
  std::string out = "'";
  for (char c : path) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace kardomel::testing
