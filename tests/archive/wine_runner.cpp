// SPDX-License-Identifier: GPL-3.0-or-later
#include "wine_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "archive_helpers.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Global gtest environment holding the one wine prefix: Ready makes it on first use, and TearDown
// stops and deletes it after all tests.
class TWinePrefix : public ::testing::Environment {
 public:
  // tried_ means Make runs at most once, so a missing wine or a failed wineboot gives false on
  // every later call without another try.
  bool Ready() {
    if (!tried_) {
      tried_ = true;
      ready_ = Make();
    }
    return ready_;
  }
  const std::string& Path() const { return path_; }

  void TearDown() override {
    // An empty path_ means Make stopped before mkdtemp succeeded, so there is no prefix to stop or
    // delete.
    if (path_.empty()) return;
    // The prefix's wineserver would otherwise linger after the tests.
    Shell("WINEPREFIX=" + Quote(path_) + " wineserver -k >/dev/null 2>&1");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  bool Make() {
    if (Shell("command -v wine >/dev/null 2>&1") != 0) return false;
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/kardomel-wine-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return false;
    // Stored before wineboot runs, so TearDown still removes the folder when wineboot fails.
    path_ = pattern;
    return Shell("WINEDEBUG=-all WINEPREFIX=" + Quote(path_) + " wineboot -i >/dev/null 2>&1") == 0;
  }

  bool tried_ = false;
  bool ready_ = false;
  std::string path_;
};

TWinePrefix* Prefix() {
  // The function-local static registers the environment only once; gtest keeps the object and
  // returns the same pointer.
  static TWinePrefix* prefix =
      static_cast<TWinePrefix*>(::testing::AddGlobalTestEnvironment(new TWinePrefix));
  return prefix;
}

// Registered before main runs, so gtest calls its TearDown.
[[maybe_unused]] TWinePrefix* const kRegistered = Prefix();

}  // namespace

std::string StubPath() {
#ifdef KARDOMEL_SFX_STUB
  return FileExists(KARDOMEL_SFX_STUB) ? KARDOMEL_SFX_STUB : "";
#else
  return "";
#endif
}

bool WineReady() { return Prefix()->Ready(); }

int RunUnderWine(const std::string& exe, const std::string& args, std::string* err) {
  if (!WineReady()) return -1;
  const std::string command =
      "LC_ALL=C.UTF-8 WINEDEBUG=-all WINEPREFIX=" + Quote(Prefix()->Path()) + " wine " +
      Quote(exe) + " " + args + " </dev/null 2>&1 >/dev/null";
  if (err == nullptr) return Shell(command + " >/dev/null");
  int status = 0;
  *err = ShellOutput(command, &status);
  return status;
}

std::string WinePath(const std::string& path) {
  // Example: /tmp/x/ziel/ becomes Z:\tmp\x\ziel\.
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

}  // namespace kardomel::testing
