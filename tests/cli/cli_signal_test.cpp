// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli killed with SIGTERM or SIGHUP in the middle of a copy, as a
// logout or `kill` does: the command stops as after Ctrl+C, leaves no begun
// part and no temporary file, removes the descriptor of the incomplete set,
// names what stays and exits 4.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/split_set.h"
#include "fakes/temp_folder.h"
#include "support/part_number.h"

namespace kardomel::testing {
namespace {

// Many small parts of a large sparse source: the copy takes long enough
// to be caught in the middle, and only the parts written take space.
constexpr int64_t kPart = 600000;
constexpr int32_t kCount = 800;
constexpr int64_t kSize = kPart * kCount;

// A file of Size bytes that takes no space until it is written.
void MakeSparse(const std::string& path, int64_t size) {
  int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(handle, 0) << path;
  ASSERT_EQ(::ftruncate(handle, size), 0) << path;
  ::close(handle);
}

struct TKilled {
  bool Caught = false;  // the signal came while the copy ran
  int Code = -1;        // exit code, -1 when killed by a signal
  std::string Err;
};

// Runs kardomel-cli with Args, waits until Started says the copy is under
// way, sends Signal and waits for the end. Caught is false when the command
// had already finished.
TKilled RunAndKill(const std::vector<std::string>& args, const std::string& errPath, int signal,
                   const std::function<bool()>& started) {
  TKilled run;
  const pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(KARDOMEL_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(KARDOMEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) {  // finished before the signal
      run.Err = ReadFile(errPath);
      return run;
    }
    if (started()) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  run.Caught = ::kill(child, signal) == 0;
  ::waitpid(child, &status, 0);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = ReadFile(errPath);
  return run;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CliSignal, SplitStopsKeepsTheWholePartsAndRemovesTheRest) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
    TTempFolder src, dst, logs;
    const std::string source = src / "film.bin";
    MakeSparse(source, kSize);
    TKilled run = RunAndKill({"split", "--size", std::to_string(kPart), "--checksums", "--sh",
                              "--dest", dst.Path(), source},
                             logs / "err", signal, [&] { return FileExists(dst / "film.003"); });
    ASSERT_TRUE(run.Caught) << "the split ended before the signal: " << run.Err;
    EXPECT_EQ(run.Code, 4) << run.Err;

    // Whole parts from 1 on, nothing else: no begun part, no descriptor,
    // no script or checksum file, no hidden file.
    const std::vector<std::string> names = ListNames(dst.Path());
    ASSERT_GE(names.size(), 2u);
    ASSERT_LT(names.size(), static_cast<size_t>(kCount));
    for (size_t i = 0; i < names.size(); ++i) {
      const int32_t k = static_cast<int32_t>(i + 1);
      EXPECT_EQ(names[i], "film." + FormatPartNumber(k));
      EXPECT_EQ(FileSize(dst / names[i]), kPart) << names[i];
    }
    EXPECT_TRUE(Has(run.Err, "Teilen abgebrochen.")) << run.Err;
    EXPECT_TRUE(Has(run.Err, "Die vollständigen Teildateien bleiben erhalten: film.001 bis " +
                                 names.back() + " im Ordner " + dst.Path() + "."))
        << run.Err;
    EXPECT_TRUE(Has(run.Err, "des unvollständigen Teilesatzes wurde entfernt.")) << run.Err;
    EXPECT_EQ(FileSize(source), kSize);
  }
}

TEST(CliSignal, JoinStopsRemovesTheTemporaryFileAndKeepsTheSet) {
  TTempFolder set, out, logs;
  for (int32_t k = 1; k <= kCount; ++k) MakeSparse(PartPath(set / "film.x", k), kPart);
  WriteFile(set / "film.KDM",
            "bin\r\n" + std::to_string(kCount) + "\r\n" + std::to_string(kSize) + "\r\n");
  const std::vector<std::string> before = ListNames(set.Path());
  auto copying = [&] {
    for (const std::string& name : ListNames(out.Path()))
      if (name[0] == '.' && FileSize(out / name) >= 4 * kPart) return true;
    return false;
  };
  TKilled run = RunAndKill({"join", "--delete", "--dest", out.Path(), set / "film.KDM"},
                           logs / "err", SIGTERM, copying);
  ASSERT_TRUE(run.Caught) << "the join ended before the signal: " << run.Err;
  EXPECT_EQ(run.Code, 4) << run.Err;
  EXPECT_TRUE(ListNames(out.Path()).empty());  // no temporary file, no film.bin
  EXPECT_EQ(ListNames(set.Path()), before);    // every part and the descriptor
  EXPECT_TRUE(Has(run.Err, "Abgebrochen")) << run.Err;
}

}  // namespace
}  // namespace kardomel::testing
