// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli split with the zip step: several files or a folder are
// packed first, the archive split and removed; the password comes from a
// file, standard input or the prompt, never from the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "cli_helpers.h"
#include "delivery/archive/archive_writer.h"
#include "fakes/fault_env.h"
#include "fakes/file_mode.h"
#include "fakes/growing_source_env.h"
#include "fakes/temp_folder.h"
#include "support/part_number.h"

namespace kardomel::testing {
namespace {

class CliZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(tmp / "a.bin", PatternBytes(30000, 1));
    WriteFile(tmp / "b.bin", PatternBytes(25000, 2));
    ::mkdir((tmp / "ordner").c_str(), 0755);
    WriteFile(tmp / "ordner/c.bin", PatternBytes(20000, 3));
  }
  TCliRun Run(const std::vector<std::string>& args, const std::string& input = "",
              bool interactive = false) {
    return Cli(args, env, input, interactive);
  }
  // The parts Base.001 ... glued together; the archive's path.
  std::string Joined(const std::string& base) {
    std::string command = "cat";
    for (int k = 1; FileExists(base + "." + FormatPartNumber(k)); ++k)
      command += " " + Quote(base + "." + FormatPartNumber(k));
    const std::string joined = tmp / "joined.zip";
    EXPECT_EQ(Shell(command + " > " + Quote(joined)), 0);
    return joined;
  }
  static bool HaveUnzip() { return Shell("command -v unzip > /dev/null") == 0; }
  // The user's own archive _a.zip of the folder, as an earlier run left it.
  void MakeUsersArchive() {
    TArchiveInput earlier;
    earlier.Items = {tmp / "ordner"};
    earlier.ArchivePath = tmp / "_a.zip";
    TArchiveEvents events;
    ASSERT_EQ(MakeLibzipArchiveWriter()->Write(earlier, env, events).Outcome,
              TArchiveOutcome::Created);
  }

  TTempFolder tmp;
  TFaultEnv env;
};

TEST_F(CliZipTest, SeveralFilesArePackedSplitAndTheArchiveRemoved) {
  if (!HaveUnzip()) GTEST_SKIP() << "unzip fehlt";
  const TCliRun run = Run({"split", "--size", "20000", "--no-paths", "--no-bat", tmp / "a.bin",
                           tmp / "b.bin", tmp / "ordner"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_FALSE(FileExists(tmp / "_a.zip"));
  EXPECT_TRUE(FileExists(tmp / "_a.003"));
  EXPECT_TRUE(FileExists(tmp / "_a.KDM"));
  EXPECT_EQ(Shell("unzip -Z1 " + Quote(Joined(tmp / "_a")) + " | sort > " + Quote(tmp / "list")),
            0);
  EXPECT_EQ(ReadFile(tmp / "list"), "a.bin\nb.bin\nc.bin\n");
}

TEST_F(CliZipTest, AFolderAloneIsZippedUnderTheGivenName) {
  if (!HaveUnzip()) GTEST_SKIP() << "unzip fehlt";
  TTempFolder out;
  const TCliRun run = Run(
      {"split", "--count", "2", "--archive", "Paket/neu", "--dest", out.Path(), tmp / "ordner"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  // The name is cleaned: no folder of its own, the extension of the kind.
  EXPECT_EQ(ListNames(out.Path()), (std::vector<std::string>{"Paketneu.001", "Paketneu.002",
                                                             "Paketneu.KDM", "Paketneu.bat"}));
  EXPECT_FALSE(FileExists(tmp / "Paketneu.zip"));
}

TEST_F(CliZipTest, TheArchivesPartsGetRecoveryData) {
  TTempFolder out;
  const TCliRun run = Run({"split", "--count", "3", "--recovery", "40", "--archive", "Paket",
                           "--dest", out.Path(), tmp / "ordner"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_TRUE(FileExists(out / "Paket.par2"));
  ASSERT_EQ(std::remove((out / "Paket.002").c_str()), 0);
  EXPECT_EQ(Run({"repair", out / "Paket.001"}).Code, kExitDone);
  EXPECT_EQ(Run({"verify", out / "Paket.KDM"}).Code, kExitDone);
}

TEST_F(CliZipTest, PasswordFromAFileStandardInputOrThePrompt) {
  if (Shell("command -v 7z > /dev/null") != 0) GTEST_SKIP() << "7z fehlt";
  WriteFile(tmp / "pw.txt", "Schlüssel\nzweite Zeile\n");
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    bool interactive;
  } cases[] = {
      {"file", {"--password-file", tmp / "pw.txt"}, "", false},
      {"standard input", {"--encrypt", "--password-file", "-"}, "Schlüssel\n", false},
      {"prompt", {"--encrypt"}, "Schlüssel\nSchlüssel\n", true},
  };
  for (const auto& c : cases) {
    TTempFolder out;
    std::vector<std::string> args = {"split", "--size", "20000", "--dest", out.Path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(tmp / "a.bin");
    args.push_back(tmp / "b.bin");
    const TCliRun run = Run(args, c.input, c.interactive);
    ASSERT_EQ(run.Code, kExitDone) << c.name << ": " << run.Err;
    EXPECT_EQ(run.Err.find("Schlüssel"), std::string::npos) << c.name;
    const std::string joined = Joined(out / "_a");
    // AES-256 with the password as typed opens every entry; another does not.
    EXPECT_EQ(Shell("LC_ALL=C.UTF-8 7z t -p'Schlüssel' " + Quote(joined) + " > /dev/null"), 0)
        << c.name;
    EXPECT_NE(Shell("7z t -pfalsch " + Quote(joined) + " > /dev/null 2>&1"), 0) << c.name;
  }
}

// ZipCrypto, chosen for the Windows Explorer, takes the Windows-1252 bytes
// and warns that Linux tools read such a password differently.
TEST_F(CliZipTest, ZipCryptoIsChosenByEncryption) {
  if (!HaveUnzip()) GTEST_SKIP() << "unzip fehlt";
  WriteFile(tmp / "pw.txt", "Schlüssel\n");
  TTempFolder out;
  const TCliRun run =
      Run({"split", "--size", "20000", "--dest", out.Path(), "--encryption", "zipcrypto",
           "--password-file", tmp / "pw.txt", tmp / "a.bin", tmp / "b.bin"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_NE(run.Err.find("ZipCrypto"), std::string::npos) << run.Err;
  const std::string joined = Joined(out / "_a");
  EXPECT_EQ(Shell("unzip -tqq -P $(printf 'Schl\\374ssel') " + Quote(joined) + " > /dev/null"), 0);
}

TEST_F(CliZipTest, MissingEmptyOrMistypedPasswordsRefuseBeforeAnythingIsWritten) {
  WriteFile(tmp / "leer.txt", "\n");
  WriteFile(tmp / "lang.txt", std::string(4097, 'x') + "\n");
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    bool interactive;
    int code;
  } cases[] = {
      {"no terminal, no file", {"--encrypt"}, "", false, kExitUsage},
      {"empty first line", {"--password-file", tmp / "leer.txt"}, "", false, kExitRefused},
      {"missing file", {"--password-file", tmp / "fehlt.txt"}, "", false, kExitUsage},
      {"unknown method",
       {"--encryption", "rot13", "--password-file", "-"},
       "x\n",
       false,
       kExitUsage},
      {"two different answers", {"--encrypt"}, "eins\nzwei\n", true, kExitRefused},
      // Read no further than 4 KiB: a file without line ends is no password.
      {"first line over 4 KiB", {"--password-file", tmp / "lang.txt"}, "", false, kExitRefused},
      {"endless file", {"--password-file", "/dev/zero"}, "", false, kExitRefused},
      {"endless standard input",
       {"--password-file", "-"},
       std::string(9000, 'y'),
       false,
       kExitRefused},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> before = ListNames(tmp.Path());
    std::vector<std::string> args = {"split", "--size", "20000"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(tmp / "a.bin");
    args.push_back(tmp / "b.bin");
    const TCliRun run = Run(args, c.input, c.interactive);
    EXPECT_EQ(run.Code, c.code) << c.name << ": " << run.Err;
    EXPECT_EQ(ListNames(tmp.Path()), before) << c.name;
  }
}

TEST_F(CliZipTest, AFileChangingWhilePackedExitsOneAndNamesIt) {
  env.TouchOnRead(tmp / "b.bin");
  const std::vector<std::string> before = ListNames(tmp.Path());
  const TCliRun run = Run({"split", "--size", "20000", tmp / "a.bin", tmp / "b.bin"});
  EXPECT_EQ(run.Code, kExitError) << run.Err;
  EXPECT_NE(run.Err.find("während des Packens geändert"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(tmp / "b.bin"), std::string::npos) << run.Err;
  // Nothing of this step is kept: no archive, no part, no descriptor.
  EXPECT_EQ(ListNames(tmp.Path()), before);
}

// An archive that changes while it is split leaves parts that may not
// match it: exit 1, as for a file split on its own.
TEST_F(CliZipTest, AnArchiveChangingWhileSplitExitsOne) {
  TGrowingSourceEnv<TFaultEnv> growing;
  growing.Source = tmp / "_a.zip";
  const TCliRun run = Cli({"split", "--size", "20000", tmp / "a.bin", tmp / "b.bin"}, growing);
  EXPECT_EQ(run.Code, kExitError) << run.Err;
  EXPECT_NE(run.Err.find(tmp / "_a.zip" + " hat sich während des Teilens geändert"),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(FileExists(tmp / "_a.KDM"));
}

// kardomel-cli as its own process, killed by Signal once its archive's
// temporary file appears in Folder; returns its exit status, -1 when it
// ended by the signal or before the file appeared.
int KilledWhilePacking(const std::vector<std::string>& args, const std::string& folder,
                       int signal) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int stream : {0, 1, 2}) ::dup2(null, stream);
    std::vector<char*> argv = {const_cast<char*>("kardomel-cli")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(KARDOMEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!seen && std::chrono::steady_clock::now() < deadline &&
         ::waitpid(pid, nullptr, WNOHANG) == 0) {
    for (const std::string& name : ListNames(folder))
      seen = seen || name.rfind("._a.zip.kardomel-", 0) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (seen) ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seen && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CliZipTest, KilledWhilePackingLeavesNoArchiveAndNoTemporaryFileOfThisRun) {
  // Incompressible, so that packing lasts long enough to be killed.
  ASSERT_EQ(Shell("head -c 48M /dev/urandom > " + Quote(tmp / "gross.bin")), 0);
  const struct {
    const char* name;
    int signal;
    bool usersArchive;  // an archive of the user's is being updated
  } cases[] = {
      {"SIGTERM, new archive", SIGTERM, false},
      {"SIGHUP, the user's archive", SIGHUP, true},
  };
  for (const auto& c : cases) {
    ::unlink((tmp / "_a.zip").c_str());
    if (c.usersArchive) MakeUsersArchive();
    const std::vector<std::string> before = ListNames(tmp.Path());
    const std::string archive = ReadFile(tmp / "_a.zip");
    EXPECT_EQ(KilledWhilePacking(
                  {"split", "--size", "10000000", "--no-bat", tmp / "a.bin", tmp / "gross.bin"},
                  tmp.Path(), c.signal),
              kExitCancelled)
        << c.name;
    EXPECT_EQ(ListNames(tmp.Path()), before) << c.name;
    EXPECT_EQ(ReadFile(tmp / "_a.zip"), archive) << c.name;
  }
}

TEST_F(CliZipTest, AnEarlierExeIsKeptWithoutAYes) {
  WriteFile(tmp / "_a.exe", "Programm des Benutzers");
  // Without a terminal the replace question takes its No, whether or not
  // the self-extractor was built.
  const TCliRun run = Run({"split", "--sfx", "--size", "20000", tmp / "a.bin", tmp / "b.bin"});
  EXPECT_NE(run.Code, kExitDone);
  EXPECT_EQ(ReadFile(tmp / "_a.exe"), "Programm des Benutzers");
  EXPECT_FALSE(FileExists(tmp / "_a.001"));
}

// Private files zipped and split give private parts: the archive takes the
// bits its files share, the parts take the archive's, and every entry its
// file's, so that nothing of it is readable by others.
TEST_F(CliZipTest, PrivateFilesGivePrivatePartsAndPrivateEntries) {
  if (!HaveUnzip()) GTEST_SKIP() << "unzip fehlt";
  TUmask mask(022);
  const struct {
    uint32_t a, b, written;
    const char* entries;  // the modes unzip lists, sorted, each once
  } cases[] = {
      {0600, 0600, 0600, "-rw-------\n"},
      {0644, 0600, 0600, "-rw-------\n-rw-r--r--\n"},
      {0644, 0644, 0644, "-rw-r--r--\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Shell("rm -f " + Quote(tmp.Path()) + "/_a.*"), 0);
    ASSERT_EQ(::chmod((tmp / "a.bin").c_str(), c.a), 0);
    ASSERT_EQ(::chmod((tmp / "b.bin").c_str(), c.b), 0);
    const TCliRun run = Run({"split", "--size", "20000", tmp / "a.bin", tmp / "b.bin"});
    ASSERT_EQ(run.Code, kExitDone) << run.Err;
    EXPECT_FALSE(FileExists(tmp / "_a.zip"));
    int written = 0;
    for (const std::string& name : ListNames(tmp.Path())) {
      if (name.rfind("_a.", 0) != 0) continue;
      ++written;
      EXPECT_EQ(ModeOf(tmp / name), c.written) << std::oct << c.a << " " << c.b << ": " << name;
    }
    EXPECT_GE(written, 4) << "parts, descriptor and batch file";
    EXPECT_EQ(Shell("unzip -Z " + Quote(Joined(tmp / "_a")) + " | grep '^-' | cut -c1-10 | " +
                    "sort -u > " + Quote(tmp / "modes")),
              0);
    EXPECT_EQ(ReadFile(tmp / "modes"), c.entries) << std::oct << c.a << " " << c.b;
  }
}

// The user's own archive, updated before the split, stays as readable as the
// user made it, and its parts follow it.
TEST_F(CliZipTest, AnUpdatedArchiveKeepsItsBitsAndItsPartsFollow) {
  TUmask mask(022);
  MakeUsersArchive();
  ASSERT_EQ(::chmod((tmp / "_a.zip").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((tmp / "a.bin").c_str(), 0600), 0);
  const TCliRun run = Run({"split", "--size", "20000", "--no-bat", tmp / "a.bin", tmp / "b.bin"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_EQ(ModeOf(tmp / "_a.zip"), 0640u);
  EXPECT_EQ(ModeOf(tmp / "_a.001"), 0640u);
  EXPECT_EQ(ModeOf(tmp / "_a.KDM"), 0640u);
}

TEST_F(CliZipTest, TheOneFileSplitIsUnchangedWithoutZip) {
  const TCliRun run = Run({"split", "--size", "20000", tmp / "a.bin"});
  ASSERT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_TRUE(FileExists(tmp / "a.002"));
  EXPECT_FALSE(FileExists(tmp / "_a.zip"));
  EXPECT_EQ(Run({"join", tmp / "a.001", tmp / "b.bin"}).Code, kExitUsage);
}

}  // namespace
}  // namespace kardomel::testing
