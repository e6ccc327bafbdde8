// SPDX-License-Identifier: GPL-3.0-or-later
// "&Versenden" and the options dialog's shell link, pressed in the window:
// the send goes through a recording xdg-email first on PATH into a send
// folder under the test's temporary folder; the OK of the options dialog
// writes or removes the desktop entry under the test's data folder.
#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "delivery/launcher.h"
#include "dialogs/frm_info.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

// Puts a recording xdg-email first on PATH and points TMPDIR into tmp_, so send folders and calls
// land under the test's own folders.
class SendTest : public TWindowTest {
 protected:
  // PATH and TMPDIR are saved before being overwritten, so TearDown can restore them. The fake
  // names each log "call-N", where N counts the files already in the log folder.
  void SetUp() override {
    TWindowTest::SetUp();
    oldPath_ = EnvVariable("PATH");
    oldTmp_ = EnvVariable("TMPDIR");
    ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
    // Each call: its arguments, NUL-terminated, into a file of its own;
    // a missing attachment fails the call and leaves a mark.
    WriteFile(bin_ / "xdg-email",
              "#!/bin/sh\n"
              "out=" +
                  Quote(log_.Path()) + "call-$(ls " + Quote(log_.Path()) +
                  " | wc -l)\n"
                  "printf '%s\\0' \"$@\" > \"$out\"\n"
                  "prev=\n"
                  "for arg in \"$@\"; do\n"
                  "  if [ \"$prev\" = --attach ] && [ ! -f \"$arg\" ]; then touch "
                  "\"$out.missing\"; exit 4; fi\n"
                  "  prev=$arg\n"
                  "done\n");
    ::chmod((bin_ / "xdg-email").c_str(), 0755);
    ::setenv("PATH", (bin_.Path() + ":" + oldPath_).c_str(), 1);
  }
  // The environment is restored before the base teardown.
  void TearDown() override {
    RestoreEnvVariable("PATH", oldPath_);
    RestoreEnvVariable("TMPDIR", oldTmp_);
    TWindowTest::TearDown();
  }

  // The arguments of every call of the fake, in order.
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const std::string& name : ListNames(log_.Path())) {
      // A ".missing" mark left by the fake fails the test.
      EXPECT_EQ(name.find(".missing"), std::string::npos) << "an attachment was missing";
      std::vector<std::string> args;
      const std::string text = ReadFile(log_ / name);
      size_t start = 0;
      // Each argument ends with a NUL written by printf, the last included, so no unterminated
      // text is left over.
      for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(text.substr(start, end - start));
      calls.push_back(args);
    }
    return calls;
  }

  TTempFolder tmp_;
  TTempFolder bin_;
  TTempFolder log_;
  std::string oldPath_;
  std::string oldTmp_;
};

// Gathers the value after each occurrence of the option. The bound i + 1 < size guarantees a value
// exists, and ++i skips it so it is not read as an option. For example, --attach a --attach b
// gives {a, b}.
std::vector<std::string> ValuesOf(const std::vector<std::string>& call, const std::string& option) {
  std::vector<std::string> values;
  for (size_t i = 0; i + 1 < call.size(); ++i)
    if (call[i] == option) values.push_back(call[++i]);
  return values;
}

// 3000 bytes in 2000-byte parts makes two parts. Batch file and checksums are on, so the last mail
// also carries .bat, .KDM, .sha256 and .crc.
TEST_F(SendTest, SendMailsEachPartAndReportsTheSend) {
  WriteFile(temp_ / "Bericht.pdf", PatternBytes(3000));
  Open();
  Probe().ChkBatch()->setChecked(true);
  // Options are copied, changed and set back as a whole.
  TOptions options = window_->Options();
  options.Checksums = true;
  window_->SetOptions(options);
  Select({"Bericht.pdf"});
  TypeSize("2000");
  Probe().ActSend()->trigger();

  const TRecord* sent = ui_.Find("Datei wurde versandt.");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Content, "Bericht.pdf wurde in 2 Teildateien geteilt und per E-Mail versandt.");
  EXPECT_EQ(ui_.Find("Datei wurde geteilt."), nullptr) << "the send's dialog takes its place";

  // Exactly one send folder, named with the kardomel-send- prefix, is made under TMPDIR.
  std::vector<std::string> folders = ListNames(tmp_.Path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].rfind("kardomel-send-", 0), 0u) << folders[0];
  const std::string folder = tmp_ / folders[0] + "/";
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(ValuesOf(calls[0], "--subject"),
            std::vector<std::string>{"Kardomel Teildatei 1 von 2"});
  EXPECT_EQ(ValuesOf(calls[0], "--attach"), std::vector<std::string>{folder + "Bericht.001"});
  EXPECT_EQ(ValuesOf(calls[1], "--subject"),
            std::vector<std::string>{"Kardomel Teildatei 2 von 2"});
  EXPECT_EQ(ValuesOf(calls[1], "--attach"),
            (std::vector<std::string>{folder + "Bericht.002", folder + "Bericht.bat",
                                      folder + "Bericht.KDM", folder + "Bericht.sha256",
                                      folder + "Bericht.crc"}));
  // Nothing lands beside the source or in the destination.
  EXPECT_EQ(ListNames(temp_.Path()), std::vector<std::string>{"Bericht.pdf"});
  EXPECT_FALSE(window_->Busy());
  // After the send the window is idle and the gauge is back at zero.
  EXPECT_EQ(Probe().Gauge()->Progress(), 0);
}

// Without a mail client the window does not claim a send: the closing box
// is a warning that names the messages, the cause and the folder.
TEST_F(SendTest, SendWithoutMailClientWarns) {
  // Overwrites the recording fake with one that always fails with code 3, which the warning must
  // quote.
  WriteFile(bin_ / "xdg-email", "#!/bin/sh\nexit 3\n");
  WriteFile(temp_ / "Bericht.pdf", PatternBytes(3000));
  Open();
  Select({"Bericht.pdf"});
  TypeSize("2000");
  Probe().ActSend()->trigger();

  EXPECT_EQ(ui_.Find("Datei wurde versandt."), nullptr);
  const TRecord* report = ui_.Find("Datei wurde nicht versandt.");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind, TMsgKind::Warning);
  EXPECT_NE(report->Content.find("Kardomel Teildatei 1 von 2 (Bericht.001): kein "
                                 "E-Mail-Programm gefunden (xdg-email, Code 3)"),
            std::string::npos)
      << report->Content;
  const std::vector<std::string> folders = ListNames(tmp_.Path());
  ASSERT_EQ(folders.size(), 1u);
  // The content separates lines with CR.
  EXPECT_NE(report->Content.find("Die Teildateien liegen im Ordner\r" + tmp_ / folders[0] + "/"),
            std::string::npos)
      << report->Content;
  EXPECT_FALSE(window_->Busy());
}

// A send stopped while it splits hands nothing over and says so; its send
// folder is gone.
TEST_F(SendTest, ASendStoppedWhileSplittingSaysNothingWasSent) {
  // 2,000,000 bytes in 500,000-byte parts makes four parts. Escape comes once 1,100,000 bytes are
  // done, in the third part, before any mail.
  WriteFile(temp_ / "Bericht.pdf", PatternBytes(2000000));
  Open();
  Select({"Bericht.pdf"});
  TypeSize("500000");
  ui_.OnProgress([&](const TProgress& progress) {
    if (progress.TotalDone >= 1100000) QTest::keyClick(Probe().LstSrc(), Qt::Key_Escape);
  });
  Probe().ActSend()->trigger();
  const TRecord* stopped = ui_.Find("Versenden abgebrochen.");
  ASSERT_NE(stopped, nullptr);
  EXPECT_NE(stopped->Content.find("nichts versandt"), std::string::npos);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(ListNames(tmp_.Path()).empty());
  EXPECT_EQ(ListNames(temp_.Path()), std::vector<std::string>{"Bericht.pdf"});
  EXPECT_FALSE(window_->Busy());
}

// The old folder's file is written before utime sets the folder's times back two days, because
// adding a file would update the folder's modification time again.
TEST_F(SendTest, StartRemovesOnlyStaleSendFolders) {
  for (const char* name : {"kardomel-send-OLD123", "kardomel-send-NEW123"})
    ASSERT_EQ(::mkdir((tmp_ / name).c_str(), 0700), 0) << name;
  WriteFile(tmp_ / "kardomel-send-OLD123/Alt.001", "x");
  const time_t then = std::time(nullptr) - 2 * 24 * 3600;
  struct utimbuf times = {then, then};
  ASSERT_EQ(::utime((tmp_ / "kardomel-send-OLD123").c_str(), &times), 0);

  // Starting the window removes the folder aged two days but keeps the fresh one.
  window_->FormCreate(temp_ / "Kardomel.INI");

  EXPECT_EQ(ListNames(tmp_.Path()), std::vector<std::string>{"kardomel-send-NEW123"});
}

// Records the programs the integration starts; each of them succeeds.
class TRecordingLauncher : public TLauncher {
 public:
  // Keeps only the program name and reports success, so no real desktop tool runs.
  int Run(const std::string& program, const std::vector<std::string>& /*arguments*/) override {
    Programs.push_back(program);
    return 0;
  }
  std::vector<std::string> Programs;
};

class ShellLinkTest : public TWindowTest {};

TEST_F(ShellLinkTest, OkWritesTheDesktopEntryWhenTickedAndRemovesItWhenNot) {
  TRecordingLauncher launcher;
  window_->SetLauncher(&launcher);
  TFrmInfo& info = *window_->FrmInfo();
  const std::string entry = xdg_ / "data/applications/io.github.kardomel.Kardomel.desktop";
  const std::string program = QCoreApplication::applicationFilePath().toStdString();

  // A zero-delay timer runs inside the dialog's event loop that BtnInfoClick enters, and ticks the
  // box and presses OK there.
  QTimer::singleShot(0, &info, [&info] {
    info.ChkSendTo->setChecked(true);
    info.BtnOk->click();
  });
  window_->BtnInfoClick();
  ASSERT_TRUE(FileExists(entry));
  // The entry starts this test program with the selected file, %f.
  EXPECT_NE(ReadFile(entry).find("\nExec=" + program + " %f\n"), std::string::npos)
      << ReadFile(entry);
  EXPECT_NE(ReadFile(xdg_ / "config/mimeapps.list").find("io.github.kardomel.Kardomel.desktop"),
            std::string::npos);
  // OK ran update-mime-database through the injected launcher.
  EXPECT_NE(std::find(launcher.Programs.begin(), launcher.Programs.end(), "update-mime-database"),
            launcher.Programs.end());

  QTimer::singleShot(0, &info, [&info] {
    info.ChkSendTo->setChecked(false);
    info.BtnOk->click();
  });
  window_->BtnInfoClick();
  // With the box unticked, OK removes the desktop entry, and the file-manager script is not
  // present either.
  EXPECT_FALSE(FileExists(entry));
  EXPECT_FALSE(FileExists(xdg_ / "data/nautilus/scripts/Kardomel"));
}

}  // namespace
}  // namespace kardomel::testing
