// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start and end: the settings it loads and saves, the options
// dialog's OK and cancel, and the file named on the command line, joined or
// split at once with the window closing itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/gui/application.h"
#include "app/gui/shell_view.h"
#include "dialogs/frm_info.h"
#include "engine/part_size.h"
#include "fakes/read_override.h"
#include "support/errors.h"
#include "ui/task_dialog.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class StartupTest : public TWindowTest {
 protected:
  // The settings file lives in config_, not in temp_, so a test starts with no settings file until
  // it writes one, and listings of temp_ show only the data files.
  std::string Ini() const { return config_ / "Kardomel.INI"; }

  // FormCreate on the test's settings file, then the command line, then the
  // window is shown; returns once the start-up has run. Both trees start at
  // the temp folder unless the settings name folders.
  void Start(std::vector<std::string> args = {}, bool foldersFromSettings = false) {
    window_->FormCreate(Ini());
    if (!foldersFromSettings) window_->SetStartFolders(temp_.Path(), temp_.Path());
    window_->SetCommandLine(std::move(args));
    window_->show();
    // Waits up to 15 s for Started; a join or split named on the command line runs during
    // start-up, so later checks on files or on isVisible need this wait, and Settle then drains
    // what it posted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Started(); }, 15000));
    Settle();
  }

  // Writes Data as "data.bin" into Folder and splits it there into parts of
  // 1000 bytes, as an earlier run would have left them; the file itself is
  // removed. Returns the file's path.
  std::string MakeSet(const std::string& folder, const std::string& data) {
    const std::string name = "data.bin";
    WriteFile(folder + name, data);
    // A second window does the split, so the fixture's window_ stays unshown and unchanged; it
    // shares env_ and ui_, so the success message is found in the same records the test reads.
    TFrmMain splitter(&env_);
    splitter.SetResponder(&ui_);
    splitter.SetStartFolders(folder, folder);
    splitter.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return splitter.Started(); }, 5000));
    // The list fills after start, so the name is polled for until it can be selected.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TFrmMainProbe(splitter).LstSrc()->SelectName(QString::fromStdString(name)); },
        5000));
    Settle();
    // Focus goes to the size field before its text is set, so the split reads that field as the
    // active one.
    TFrmMainProbe(splitter).CbxDstSize()->setFocus();
    TFrmMainProbe(splitter).CbxDstSize()->setEditText("1000");
    // With parts of 1000 bytes, 3500 bytes give data.001 to data.004, the last holding 500 bytes.
    EXPECT_TRUE(splitter.BtnSplitClick(&splitter));
    EXPECT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
    // Without the original, a later ReadFile on the returned path only matches the data if a join
    // rebuilt it from the parts.
    std::remove((folder + name).c_str());
    return folder + name;
  }

  std::string IniText() const { return ReadFile(Ini()); }

  // Kept apart from temp_, so ListNames on temp_ never includes the settings file.
  TTempFolder config_;
};

// Runs Action on the next modal dialog once it is open.
void OnModal(std::function<void(QDialog&)> action) {
  auto* timer = new QTimer;
  // The dialog opens inside a blocking exec, so the timer must be armed before the call that opens
  // it; it keeps firing in the dialog's own event loop every 20 ms until a modal QDialog is
  // active.
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Stopped before the action runs, so the action, which may close the dialog or start another
      // loop, runs only once.
      timer->stop();
      timer->deleteLater();
      action(*dialog);
    }
  });
  timer->start(20);
}

TEST_F(StartupTest, FirstStartHasTheDefaultsAndTheCloseSavesThem) {
  Start();
  EXPECT_EQ(window_->pos(), QPoint(0, 0));
  // The default size, wider where the captions need more (the minimum size),
  // taller where the trees need it for their rows.
  const QSize standard = QSize(611, 562).expandedTo(window_->minimumSize());
  EXPECT_EQ(window_->width(), standard.width());
  EXPECT_GE(window_->height(), standard.height());
  // The height is kept for the Height key, since the trees may make it larger than 562.
  const int height = window_->height();
  EXPECT_TRUE(Probe().RadSameDir()->isChecked());
  EXPECT_TRUE(Probe().ChkBatch()->isChecked());
  EXPECT_FALSE(Probe().ChkDelete()->isChecked());
  const TOptions& options = window_->Options();
  EXPECT_TRUE(options.Hints);
  EXPECT_TRUE(options.KdmFile);
  EXPECT_FALSE(options.Zip.HighCompression);
  EXPECT_TRUE(options.Zip.StorePaths);
  EXPECT_TRUE(options.Zip.Password.empty());
  EXPECT_EQ(options.DstSize, kSizePresets[0].Label);
  EXPECT_FALSE(FileExists(Ini())) << "a start writes nothing";

  window_->close();
  const std::string text = IniText();
  // A new file has its keys in the order they are written, by section.
  const std::string order[] = {"[FrmMain]",
                               "WindowState=0",
                               "Left=0",
                               "Top=0",
                               "Width=" + std::to_string(standard.width()),
                               "Height=" + std::to_string(height),
                               "[Window]",
                               "SplitClient=",
                               "SplitSrc=",
                               "SplitDst=",
                               "Hints=1",
                               "KdmFile=1",
                               "[Options]",
                               "Batch=1",
                               "GridLines=0",
                               "SendTo=0",
                               "Automatic=0",
                               "KittSel=0",
                               "SplitSel=0",
                               std::string("DstSize=") + kSizePresets[0].Label,
                               "Delete=0",
                               "RadLoCompress=1",
                               "ChkDirNames=1",
                               "ChkSfx=0",
                               "ChkEncrypt=0",
                               "EdtPsw=\n",
                               "[Paths]",
                               "KittFolder=",
                               "SplitFolder=",
                               "Src=",
                               "Dst=",
                               "SrcDst=1"};
  // Each search starts at the previous match, so the keys must appear in this order, though other
  // text may lie between them.
  size_t at = 0;
  for (const std::string& key : order) {
    const size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << text;
    at = found;
  }
}

TEST_F(StartupTest, SettingsSurviveARestart) {
  // The non-ASCII folder name checks that such paths come back unchanged from the file.
  const std::string umlauts = temp_ / "Übergröße Ä";
  ASSERT_EQ(Shell("mkdir " + Quote(umlauts)), 0);
  Start();
  Probe().RadOtherDir()->click();
  Probe().TreeDst()->SetSelectedPathName(umlauts);
  Probe().ChkBatch()->setChecked(false);
  Probe().ChkDelete()->setChecked(true);
  TOptions options = window_->Options();
  options.Hints = false;
  options.GridLines = true;
  options.SendTo = true;
  options.KittSel = true;
  // More than 300 characters, restored in full after the restart.
  options.KittFolder = umlauts + std::string(300, 'x');
  options.DstSize = "123456";
  options.Zip.HighCompression = true;
  options.Zip.Encrypt = true;
  options.Zip.Password = "abc";
  window_->SetOptions(options);
  // On the offscreen screen of 800 pixels, at the window's minimum width.
  const int width = window_->minimumWidth();
  // The window sits 40 pixels in, or less if its minimum width would otherwise reach past the
  // 800-pixel edge, so the placement rules on loading leave it where it was put; for example,
  // width 611 gives x 40, and width 780 gives x 20.
  const QPoint placed(std::min(40, 800 - width), 30);
  window_->move(placed);
  window_->resize(width, 580);
  // Move and resize must take effect before close records the geometry.
  Settle();
  window_->close();
  const std::string text = IniText();
  EXPECT_NE(text.find("EdtPsw="), std::string::npos);
  EXPECT_EQ(text.find("EdtPsw=abc"), std::string::npos) << "the password is stored scrambled";
  EXPECT_NE(text.find("Dst=" + umlauts + "\n"), std::string::npos) << text;

  // A second window with its own responder reads the same file; FormCreate alone applies geometry
  // and options without showing the window.
  TScriptedInteraction ui;
  TFrmMain next(&env_);
  next.SetResponder(&ui);
  next.FormCreate(Ini());
  EXPECT_EQ(next.pos(), placed);
  EXPECT_EQ(next.size(), QSize(width, 580));
  EXPECT_TRUE(TFrmMainProbe(next).RadOtherDir()->isChecked());
  EXPECT_FALSE(TFrmMainProbe(next).ChkBatch()->isChecked());
  EXPECT_TRUE(TFrmMainProbe(next).ChkDelete()->isChecked());
  const TOptions& restored = next.Options();
  EXPECT_FALSE(restored.Hints);
  EXPECT_TRUE(restored.GridLines);
  EXPECT_TRUE(TFrmMainProbe(next).LstSrc()->GridLines());
  EXPECT_TRUE(TFrmMainProbe(next).LstDst()->GridLines());
  EXPECT_TRUE(restored.KittSel);
  EXPECT_EQ(restored.KittFolder, umlauts + std::string(300, 'x'));
  EXPECT_EQ(restored.DstSize, "123456");
  EXPECT_TRUE(restored.Zip.HighCompression);
  EXPECT_EQ(restored.Zip.Password, "abc");
  // Compares the whole TOptions, so any field that is not saved or not read back fails here.
  EXPECT_EQ(restored, options) << "every option comes back";
  // The destination tree has its selection only after the start has run.
  next.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return next.Started(); }, 5000));
  EXPECT_EQ(TFrmMainProbe(next).TreeDst()->SelectedPathName(), umlauts);
}

TEST_F(StartupTest, PlacementStaysOnTheDesktopAndMaximisedComesBack) {
  // The offscreen platform has one screen of 800 × 600.
  const struct {
    const char* stored;
    QPoint pos;
    QSize size;
    bool maximised;
  } cases[] = {
      {"Left=500\r\nTop=10\r\nWidth=700\r\nHeight=580\r\n", {800 - 611, 10}, {611, 580}, false},
      {"Left=-50\r\nTop=-20\r\nWidth=640\r\nHeight=540\r\n", {0, 0}, {640, 540}, false},
      {"WindowState=2\r\nLeft=20\r\nTop=10\r\n", {20, 10}, {611, 562}, true},
      {"WindowState=1\r\nLeft=20\r\nTop=10\r\n", {20, 10}, {611, 562}, false},
  };
  for (const auto& c : cases) {
    // Each case rewrites the file from scratch, with only a [FrmMain] section.
    WriteFile(Ini(), std::string("[FrmMain]\r\n") + c.stored);
    TScriptedInteraction ui;
    TFrmMain window(&env_);
    window.SetResponder(&ui);
    window.FormCreate(Ini());
    EXPECT_EQ(window.isMaximized(), c.maximised) << c.stored;
    EXPECT_FALSE(window.isMinimized()) << c.stored;
    if (!c.maximised) {
      // Never narrower than the minimum size, never reaching past the
      // screen's right edge.
      const QSize size = c.size.expandedTo(window.minimumSize());
      QPoint pos = c.pos;
      // Only x is recomputed: case one gives min(189, 189) = 189, and case two gives max(0, -50) =
      // 0.
      pos.setX(std::max(0, std::min(pos.x(), 800 - size.width())));
      EXPECT_EQ(window.pos(), pos) << c.stored;
      EXPECT_EQ(window.size(), size) << c.stored;
    }
  }
}

TEST_F(StartupTest, CancelBringsBackTheStoredOptionsAndOkSavesThem) {
  WriteFile(Ini(), "[Options]\r\nBatch=1\r\nDstSize=700000\r\n[Window]\r\nHints=1\r\n");
  Start();
  // The dialog object outlives each showing, so the callbacks reach its controls directly.
  TFrmInfo& info = *window_->FrmInfo();
  // Unchecked before the dialog opens; after the cancel it must still be unchecked.
  Probe().ChkBatch()->setChecked(false);
  // Armed before BtnInfoClick, which blocks until the dialog closes.
  OnModal([&](QDialog& dialog) {
    EXPECT_EQ(&dialog, &info);
    info.ChkHints->setChecked(false);
    info.CbxDstSize->setEditText("5");
    info.ChkEncrypt->setChecked(true);
    info.BtnCancel->click();
  });
  window_->BtnInfoClick();
  // After the cancel, the options are those from the file, with none of the dialog's edits.
  EXPECT_TRUE(window_->Options().Hints);
  EXPECT_EQ(window_->Options().DstSize, "700000");
  EXPECT_FALSE(window_->Options().Zip.Encrypt);
  // The dialog edited a copy: nothing is read back from the file.
  EXPECT_FALSE(Probe().ChkBatch()->isChecked()) << "a cancel changes nothing in the window";

  OnModal([&](QDialog&) {
    info.ChkHints->setChecked(false);
    info.ChkGridLines->setChecked(true);
    info.BtnOk->click();
  });
  window_->BtnInfoClick();
  EXPECT_TRUE(Probe().LstSrc()->GridLines());
  const std::string text = IniText();
  EXPECT_NE(text.find("Hints=0"), std::string::npos) << text;
  EXPECT_NE(text.find("GridLines=1"), std::string::npos) << text;
  // The window's check box was unchecked before the first dialog and is saved with the OK.
  EXPECT_NE(text.find("Batch=0"), std::string::npos) << "the window's own check box is stored too";
  EXPECT_NE(text.find("[FrmMain]"), std::string::npos) << "OK saves the whole file";
}

TEST_F(StartupTest, GarbledSettingsGiveTheDefaults) {
  // Each value is unusable: a text width, a WindowState out of range, a text Batch and an empty
  // SrcDst, along with an EdtPsw value; the start must use the defaults and go on.
  WriteFile(Ini(),
            "[FrmMain]\r\nWidth=wide\r\nWindowState=7\r\n[Options]\r\nBatch=yes\r\n"
            "EdtPsw=zz!\r\n[Paths]\r\nSrcDst=\r\n");
  Start();
  EXPECT_EQ(window_->width(), QSize(611, 562).expandedTo(window_->minimumSize()).width());
  // The height is at least 562, since the trees may need more.
  EXPECT_GE(window_->height(), 562);
  EXPECT_FALSE(window_->isMaximized());
  EXPECT_TRUE(Probe().ChkBatch()->isChecked());
  EXPECT_TRUE(Probe().RadSameDir()->isChecked());
}

TEST_F(StartupTest, ASettingsPathThatIsNoFileIsNamedAtStartAndAtClose) {
  const struct {
    const char* make;  // the shell command that puts it there
    const char* named;
  } cases[] = {
      {"mkdir", " ist ein Ordner, keine Datei."},
      // A pipe would block the read at start, and the save would replace it.
      {"mkfifo", " ist keine gewöhnliche Datei."},
  };
  for (const auto& c : cases) {
    // Puts a directory or a pipe where the settings file is expected.
    ASSERT_EQ(Shell(std::string(c.make) + " " + Quote(Ini())), 0) << c.make;
    TScriptedInteraction ui;
    TFrmMain window(&env_);
    window.SetResponder(&ui);
    window.FormCreate(Ini());
    const TRecord* atStart = ui.Find("Einstellungen nicht gelesen.");
    ASSERT_NE(atStart, nullptr) << c.make;
    EXPECT_EQ(atStart->Kind, TMsgKind::Warning);
    // Only the prefix is compared, since the text may go on after the reason.
    EXPECT_EQ(atStart->Content.substr(0, Ini().size() + std::strlen(c.named)), Ini() + c.named);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Started(); }, 5000));
    // The close must still close the window even though the save cannot write.
    window.close();
    EXPECT_FALSE(window.isVisible()) << c.make;
    const TRecord* atClose = ui.Find("Einstellungen nicht gespeichert.");
    ASSERT_NE(atClose, nullptr) << c.make;
    EXPECT_EQ(atClose->Kind, TMsgKind::Warning);
    EXPECT_EQ(atClose->Content, Ini() + c.named);
    // The warnings come without an error dialog.
    EXPECT_EQ(ui.Find("Fehlermeldung!"), nullptr) << c.make;
    // The path is still there and still not a regular file, so the save did not replace it.
    EXPECT_EQ(Shell("test ! -f " + Quote(Ini()) + " && test -e " + Quote(Ini())), 0)
        << c.make << ": left as it was";
    // Removes either kind before the next case makes its own.
    ASSERT_EQ(Shell("rm -r " + Quote(Ini())), 0);
  }
}

// A settings file that is there but cannot be read holds the user's
// settings, which the window never saw: the start says so, and no close
// writes the defaults over it, not even once the file can be read again.
TEST_F(StartupTest, AnUnreadableSettingsFileIsNamedAtStartAndNotWrittenOver) {
  const std::string held = "[Options]\r\nBatch=0\r\nEdtPsw=geheim\r\n";
  const std::string named = Ini() + " kann nicht gelesen werden (Zugriff verweigert).";
  for (const bool readableAtClose : {false, true}) {
    WriteFile(Ini(), held);
    // Mode 0 makes the file unreadable to an ordinary user.
    ASSERT_EQ(::chmod(Ini().c_str(), 0), 0);
    {
      TWithoutReadOverride unprivileged;
      // If the open still succeeds, as it does with root's override, the case cannot be tested and
      // is skipped.
      const int probe = ::open(Ini().c_str(), O_RDONLY);
      if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "the file stays readable: no way to take root's override here";
      }
      TScriptedInteraction ui;
      TFrmMain window(&env_);
      window.SetResponder(&ui);
      window.FormCreate(Ini());
      const TRecord* atStart = ui.Find("Einstellungen nicht gelesen.");
      ASSERT_NE(atStart, nullptr) << readableAtClose;
      EXPECT_EQ(atStart->Kind, TMsgKind::Warning);
      // The message goes on after the reason, starting with a carriage return.
      EXPECT_EQ(atStart->Content.substr(0, named.size() + 1), named + "\r");
      EXPECT_TRUE(TFrmMainProbe(window).ChkBatch()->isChecked())
          << "the defaults, since nothing was read";
      window.show();
      ASSERT_TRUE(QTest::qWaitFor([&] { return window.Started(); }, 5000));
      if (readableAtClose) {
        // The second pass makes the file readable again before the close; the close still must not
        // write.
        ASSERT_EQ(::chmod(Ini().c_str(), 0600), 0);
      }
      window.close();
      EXPECT_FALSE(window.isVisible());
      const TRecord* atClose = ui.Find("Einstellungen nicht gespeichert.");
      ASSERT_NE(atClose, nullptr) << readableAtClose;
      EXPECT_EQ(atClose->Kind, TMsgKind::Warning);
      // At close, only the reason text is given, without what follows it at start.
      EXPECT_EQ(atClose->Content, named);
      EXPECT_EQ(ui.Find("Fehlermeldung!"), nullptr) << readableAtClose;
    }
    // Restored so that ReadFile can check the content.
    ASSERT_EQ(::chmod(Ini().c_str(), 0600), 0);
    EXPECT_EQ(IniText(), held) << readableAtClose << ": left as it was";
    ASSERT_EQ(::unlink(Ini().c_str()), 0);
  }
}

TEST_F(StartupTest, ACloseThatCannotSaveSaysSoAndStillCloses) {
  // The folder "missing" does not exist, so the save cannot create the file.
  const std::string unwritable = config_ / "missing/Kardomel.INI";
  window_->FormCreate(unwritable);
  window_->SetStartFolders(temp_.Path(), temp_.Path());
  window_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Started(); }, 15000));
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  const TRecord* error = ui_.Find("Fehlermeldung!");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Content, "In " + unwritable + " kann nicht geschrieben werden");
}

TEST_F(StartupTest, AJoinCaseIsJoinedAndTheWindowCloses) {
  // 3500 bytes give four parts, data.001 to data.004.
  const std::string data = PatternBytes(3500);
  const std::string source = MakeSet(temp_.Path(), data);
  TTempFolder other;
  // Drops the trailing slash, so the text matches what SelectedPathName returns and what the
  // settings store.
  const std::string mine = other.Path().substr(0, other.Path().size() - 1);
  WriteFile(Ini(), "[Paths]\r\nSrcDst=0\r\nDst=" + mine + "\r\nSrc=" + temp_.Path() + "\r\n");
  // A middle part also starts the join; the folders come from the settings.
  Start({temp_ / "data.002"}, true);
  EXPECT_EQ(ReadFile(source), data);
  EXPECT_NE(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  EXPECT_FALSE(window_->isVisible());
  // The join went into the source folder, but the user's choice is kept.
  EXPECT_TRUE(Probe().RadOtherDir()->isChecked());
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName(), mine);
  // After the close, the stored choice is still the other folder.
  EXPECT_NE(IniText().find("SrcDst=0"), std::string::npos);
  EXPECT_NE(IniText().find("Dst=" + mine + "\r\n"), std::string::npos);
}

TEST_F(StartupTest, AnAutomaticJoinIntoTheChosenFolderCreatesIt) {
  const std::string data = PatternBytes(2500);
  MakeSet(temp_.Path(), data);
  // Neither level exists yet; the join has to create both.
  const std::string target = temp_ / "out/deeper";
  WriteFile(Ini(),
            "[Options]\r\nSendTo=1\r\nKittSel=1\r\n[Paths]\r\nKittFolder=" + target + "\r\n");
  // Passes the set's .KDM file rather than a part.
  Start({temp_ / "data.KDM"});
  EXPECT_EQ(ReadFile(target + "/data.bin"), data);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(Probe().RadSameDir()->isChecked());
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName() + "/", temp_.Path());
}

TEST_F(StartupTest, AJoinIntoAnEmptyChosenFolderStopsWithAnError) {
  MakeSet(temp_.Path(), PatternBytes(1500));
  // KittSel is on but no KittFolder is given, so the chosen folder is empty.
  WriteFile(Ini(), "[Options]\r\nSendTo=1\r\nKittSel=1\r\n");
  Start({temp_ / "data.001"});
  const TRecord* error = ui_.Find("Fehlermeldung!");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Content, "Verzeichnis kann nicht erstellt werden");
  EXPECT_FALSE(FileExists(temp_ / "data.bin"));
  // Unlike a successful run, the window stays open after the error.
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(Probe().RadSameDir()->isChecked());
}

TEST_F(StartupTest, AnAutomaticSplitUsesTheDefaultSizeAndFolder) {
  const std::string data = PatternBytes(5000);
  WriteFile(temp_ / "movie.mkv", data);
  const std::string target = temp_ / "parts/new";
  // DstSize 2000 on 5000 bytes gives parts of 2000, 2000 and 1000, movie.001 to movie.003.
  WriteFile(Ini(),
            "[Options]\r\nAutomatic=1\r\nSplitSel=1\r\nDstSize=2000\r\n[Paths]\r\nSplitFolder=" +
                target + "\r\n");
  Start({temp_ / "movie.mkv"});
  EXPECT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_EQ(FileSize(target + "/movie.001"), 2000);
  EXPECT_EQ(FileSize(target + "/movie.003"), 1000);
  EXPECT_FALSE(FileExists(target + "/movie.004"));
  EXPECT_FALSE(window_->isVisible());
  // The run's folder is not the user's choice: the window keeps its own.
  EXPECT_TRUE(Probe().RadSameDir()->isChecked());
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName() + "/", temp_.Path());
}

TEST_F(StartupTest, AnAutomaticSplitWithoutAUsableSizeWarnsAndCloses) {
  WriteFile(temp_ / "movie.mkv", PatternBytes(5000));
  WriteFile(Ini(), "[Options]\r\nAutomatic=1\r\nDstSize=\r\n");
  Start({temp_ / "movie.mkv"});
  // The count the size gives is checked first, then the split refuses.
  EXPECT_EQ(ui_.Instructions(),
            (std::vector<std::string>{"Fehlerhafte Eingabe.", "Eingabe erwartet."}));
  // Nothing was written next to the source.
  EXPECT_EQ(ListNames(temp_.Path()), std::vector<std::string>{"movie.mkv"});
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(StartupTest, ASplitCaseWithoutTheAutomaticOnlySelectsTheFile) {
  // An extension like a part number does not start anything without Automatic.
  WriteFile(temp_ / "archive.100", PatternBytes(100));
  Start({temp_ / "archive.100"});
  EXPECT_TRUE(window_->isVisible());
  ASSERT_TRUE(Probe().LstSrc()->SelectedItem());
  EXPECT_EQ(Probe().LstSrc()->SelectedItem()->FileName, "archive.100");
  EXPECT_EQ(window_->SrcSize(), 100);
  // The commands match the selected file, and the size is to be typed.
  EXPECT_TRUE(Probe().ActSplit()->isEnabled());
  EXPECT_FALSE(Probe().ActGlue()->isEnabled());
  QWidget* focus = window_->focusWidget();
  // The focus may sit on the editable combo box's line edit rather than on the box itself.
  EXPECT_TRUE(focus == Probe().CbxDstSize() || Probe().CbxDstSize()->isAncestorOf(focus));
  EXPECT_TRUE(FileExists(temp_ / "archive.100"));
  EXPECT_EQ(ListNames(temp_.Path()).size(), 1u);
}

TEST_F(StartupTest, AFileHandedOverByALaterStartIsOnlySelected) {
  Start();
  const std::string sub = temp_ / "sub/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(sub)));
  MakeSet(sub, PatternBytes(2500));
  const std::vector<std::string> set = ListNames(sub);

  // Called on the running window, as a later start handing over a file would call it.
  window_->SelectHandedFile(sub + "data.001");
  Settle();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Probe().TreeSrc()->SelectedPathName() + "/", sub);
  ASSERT_TRUE(Probe().LstSrc()->SelectedItem());
  EXPECT_EQ(Probe().LstSrc()->SelectedItem()->FileName, "data.001");
  // Ready to join, but not joined: the user decides.
  EXPECT_TRUE(Probe().ActGlue()->isEnabled());
  EXPECT_EQ(window_->focusWidget(), Probe().LstSrc());
  // The set is unchanged, so nothing was joined.
  EXPECT_EQ(ListNames(sub), set);

  // A name that is gone by now changes nothing.
  window_->SelectHandedFile(temp_ / "gone.bin");
  Settle();
  EXPECT_EQ(Probe().TreeSrc()->SelectedPathName() + "/", sub);
  ASSERT_TRUE(Probe().LstSrc()->SelectedItem());
  EXPECT_EQ(Probe().LstSrc()->SelectedItem()->FileName, "data.001");
}

TEST_F(StartupTest, ArgumentsThatAreNoFileStartNormally) {
  // The cases are a folder, a file that does not exist and an empty string.
  const std::vector<std::string> cases[] = {{temp_.Path()}, {temp_ / "missing.001"}, {""}};
  for (const auto& args : cases) {
    // Each case replaces the fixture's window with a fresh one, so no earlier state carries over.
    window_ = std::make_unique<TFrmMain>(&env_);
    window_->SetResponder(&ui_);
    Start(args);
    EXPECT_TRUE(window_->isVisible()) << args[0];
    EXPECT_FALSE(Probe().LstSrc()->SelectedItem()) << args[0];
    // Not even a warning was shown.
    EXPECT_TRUE(ui_.Records().empty()) << args[0];
  }
}

}  // namespace
}  // namespace kardomel::testing

namespace kardomel::testing {
namespace {

// An object whose event handler fails the way a command's may.
class TFailingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    // Only QEvent::User throws; any other event is handled as usual.
    if (event->type() == QEvent::User) throw EKardomel("Das ging schief.");
    return QObject::event(event);
  }
};

TEST(ApplicationEventsException, ShowsTheErrorAndTheProgramGoesOn) {
  QString instruction, content;
  // Armed before the event is posted, since the error dialog opens modally while the failing event
  // is being handled.
  OnModal([&](QDialog& dialog) {
    auto* message = qobject_cast<TTaskDialog*>(&dialog);
    ASSERT_NE(message, nullptr);
    instruction = message->Instruction()->text();
    content = message->Content()->text();
    dialog.findChild<QPushButton*>("BtnOk")->click();
  });
  TFailingObject failing;
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  // The callback fills content only once the dialog is open, so the wait ends when the message has
  // been read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !content.isEmpty(); }, 5000));
  EXPECT_EQ(instruction, "Fehlermeldung!");
  EXPECT_EQ(content, "Das ging schief.");
  // Later events are delivered as before.
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::None));
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace kardomel::testing

namespace kardomel::testing {
namespace {

TEST(BringToFront, RestoresAMinimisedWindow) {
  QWidget window;
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  BringToFront(window);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace kardomel::testing
