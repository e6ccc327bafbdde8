// SPDX-License-Identifier: GPL-3.0-or-later
// Permission bits in tests: read off a file, and a umask set for one test.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace kardomel::testing {

// The permission bits (07777) of the file at Path, links followed; 0 when
// there is none.
inline uint32_t ModeOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return 0;
  return static_cast<uint32_t>(info.st_mode) & 07777;
}

// Sets the umask for one test and gives the previous one back.
class TUmask {
 public:
  explicit TUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~TUmask() { ::umask(previous_); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace kardomel::testing
