// SPDX-License-Identifier: GPL-3.0-or-later
// Split-and-send run again and again with one fault: the N-th open, the N-th
// write, the N-th folder or link made, or the N-th hand-over failing, for
// every N until the send gets through. Each time the user's files stay as
// they were, no success is reported, and what was handed over exists.
#include <cerrno>

#include "fakes/fault_env.h"
#include "mail_fixture.h"
#include "support/errors.h"

namespace kardomel::testing {
namespace {

// Two blocks of the copy per full part, so that a part can fail halfway.
constexpr int64_t kPart = 300000;
constexpr int64_t kSize = 2 * kPart + 100000;

enum class TFault { Open, Write, Made, Mail };

const char* NameOf(TFault fault) {
  switch (fault) {
    case TFault::Open:
      return "open";
    case TFault::Write:
      return "write";
    case TFault::Made:
      return "folder or link";
    case TFault::Mail:
      return "hand-over";
  }
  return "";
}

// The fault-injecting system with the test's temporary folder, whose N-th
// folder or link made fails as well.
class TSendFaultEnv : public TFaultEnv {
 public:
  explicit TSendFaultEnv(std::string temp) : temp_(std::move(temp)) {}
  void FailNthMade(int n) { failNthMade_ = n; }

  std::string TempDir() override { return temp_; }
  std::string CreateUniqueFolder(const std::string& prefix) override {
    CountMade(prefix);
    return TFaultEnv::CreateUniqueFolder(prefix);
  }
  void CreateFolder(const std::string& path) override {
    CountMade(path);
    TFaultEnv::CreateFolder(path);
  }
  void CreateSymLink(const std::string& target, const std::string& link) override {
    CountMade(link);
    TFaultEnv::CreateSymLink(target, link);
  }

 private:
  void CountMade(const std::string& path) {
    if (++made_ == failNthMade_) throw EFileError("Ordner kann nicht erstellt werden", path, EIO);
  }
  std::string temp_;
  int failNthMade_ = 0;
  int made_ = 0;
};

// Starts the programs; the N-th xdg-email finds no mail client.
class TFailingMailLauncher : public TLauncher {
 public:
  explicit TFailingMailLauncher(int failNth) : failNth_(failNth) {}
  int Run(const std::string& program, const std::vector<std::string>& arguments) override {
    if (program == "xdg-email" && ++mails_ == failNth_) return 3;
    return inner_.Run(program, arguments);
  }

 private:
  int failNth_;
  int mails_ = 0;
  TPosixLauncher inner_;
};

TEST_F(MailTest, FaultLoopSendLosesNothingAndClaimsNothing) {
  InstallFakeMailer();
  const std::string content = PatternBytes(kSize);
  // A name sent under a cleaned one, so that the link is made too.
  const std::string name = "Bericht, alt.pdf";
  const std::vector<std::string> set = {
      "Bericht_ alt.001", "Bericht_ alt.002", "Bericht_ alt.003", "Bericht_ alt.KDM",
      "Bericht_ alt.bat", "Bericht_ alt.crc", "Bericht_ alt.sh",  "Bericht_ alt.sha256"};
  for (TFault fault : {TFault::Open, TFault::Write, TFault::Made, TFault::Mail}) {
    int n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 100) << NameOf(fault) << ": never got through";
      const std::string at = std::string(NameOf(fault)) + " " + std::to_string(n);
      TTempFolder temp, own;
      WriteFile(own / name, content);
      WriteFile(own / "keep.txt", "the user's other file");
      TSendFaultEnv faultEnv(temp.Path());
      if (fault == TFault::Open) faultEnv.FailNthOpen(n);
      if (fault == TFault::Write) faultEnv.FailNthWrite(n);
      if (fault == TFault::Made) faultEnv.FailNthMade(n);
      TFailingMailLauncher mailer(fault == TFault::Mail ? n : 0);
      TScriptedInteraction faultUi;
      ClearCalls();
      TSendInput input = InputFor(own / name, kPart);
      input.Split.Members.Checksums = true;
      input.Split.Members.ShellScript = true;
      TSendResult result;
      bool failed = false;
      try {
        result = RunSend(input, faultEnv, faultUi, mailer);
      } catch (const EKardomel& error) {
        failed = true;
        const std::string what = error.what();
        EXPECT_TRUE(what.find(temp.Path()) != std::string::npos ||
                    what.find(own.Path()) != std::string::npos)
            << at << ": the error names no file: " << what;
      }
      EXPECT_EQ(ReadFile(own / name), content) << at;
      EXPECT_EQ(ReadFile(own / "keep.txt"), "the user's other file") << at;
      EXPECT_EQ(ListNames(own.Path()), (std::vector<std::string>{name, "keep.txt"})) << at;
      EXPECT_FALSE(faultUi.Busy()) << at;
      if (failed) {
        // Nothing of an incomplete set went out, and its folder went.
        EXPECT_TRUE(Calls().empty()) << at;
        EXPECT_TRUE(faultUi.Instructions().empty()) << at;
        EXPECT_TRUE(ListNames(temp.Path()).empty()) << at;
        continue;
      }
      EXPECT_EQ(result.Outcome, TOutcome::Done) << at;
      // Whatever the mail client was given exists, whole.
      ASSERT_FALSE(result.Folder.empty()) << at;
      EXPECT_EQ(ListNames(result.Folder), set) << at;
      EXPECT_EQ(ReadFile(result.Folder + set[0]) + ReadFile(result.Folder + set[1]) +
                    ReadFile(result.Folder + set[2]),
                content)
          << at;
      if (result.Failures.empty()) {
        EXPECT_EQ(faultUi.Instructions(), std::vector<std::string>{"Datei wurde versandt."}) << at;
        EXPECT_EQ(Calls().size(), 3u) << at;
        break;
      }
      EXPECT_EQ(fault, TFault::Mail) << at;
      EXPECT_EQ(faultUi.Find("Datei wurde versandt."), nullptr) << at;
      ASSERT_EQ(faultUi.Records().size(), 1u) << at;
      EXPECT_EQ(faultUi.Records()[0].Kind, TMsgKind::Warning) << at;
      EXPECT_EQ(Calls().size(), 2u) << at;
    }
    EXPECT_GT(n, 3) << NameOf(fault);  // the loop did reach the faults
    RecordProperty(std::string("runs_") + NameOf(fault), n);
  }
}

}  // namespace
}  // namespace kardomel::testing
