// SPDX-License-Identifier: GPL-3.0-or-later
// The split with "Datei(en) vorher zippen" pressed in the window: several
// files become one archive that is split and removed, and a cancelled name
// query changes nothing.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "dialogs/frm_info.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class ZipWindowTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    WriteFile(temp_ / "a.bin", PatternBytes(30000, 1));
    WriteFile(temp_ / "b.bin", PatternBytes(25000, 2));
    Open();
    Select({"a.bin", "b.bin"});
  }
};

TEST_F(ZipWindowTest, SeveralFilesBecomeOneArchiveThatIsSplitAndRemoved) {
  EXPECT_TRUE(Probe().ChkZip()->isChecked());
  EXPECT_FALSE(Probe().ChkZip()->isEnabled());
  ASSERT_TRUE(Probe().ActSplit()->isEnabled());
  TypeSize("20000");
  ui_.AnswerInput("_paket.zip");
  Probe().ActSplit()->trigger();

  ASSERT_FALSE(ui_.Records().empty());
  const TRecord& query = ui_.Records().front();
  EXPECT_EQ(query.Call, TCall::Input);
  EXPECT_EQ(query.Instruction, "ZIP-Archiv Name eingeben.");
  EXPECT_EQ(query.Content,
            "Die Dateien werden vor dem Teilen gezippt. Geben Sie den Namen des ZIP-Archivs ein.");
  ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_EQ(ListNames(temp_.Path()),
            (std::vector<std::string>{"_paket.001", "_paket.002", "_paket.003", "_paket.KDM",
                                      "a.bin", "b.bin"}));
  // The gauge showed the packing in percent, then the parts, and is idle again.
  const std::vector<int32_t>& shown = ui_.Parts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 100), shown.end());
  EXPECT_EQ(Probe().Gauge()->Progress(), 0);
  EXPECT_FALSE(window_->Busy());
  if (Shell("command -v unzip > /dev/null") != 0) GTEST_SKIP() << "unzip fehlt";
  const std::string joined = temp_ / "joined.zip";
  ASSERT_EQ(Shell("cat " + Quote(temp_ / "_paket.001") + " " + Quote(temp_ / "_paket.002") + " " +
                  Quote(temp_ / "_paket.003") + " > " + Quote(joined)),
            0);
  EXPECT_EQ(Shell("unzip -tqq " + Quote(joined) + " > /dev/null"), 0);
}

TEST_F(ZipWindowTest, AFolderAmongSeveralItemsIsPackedWhole) {
  ::mkdir((temp_ / "ordner").c_str(), 0755);
  WriteFile(temp_ / "ordner/.versteckt", PatternBytes(15000, 3));
  Select({"a.bin", "ordner"});  // the folder is the current item
  ASSERT_TRUE(Probe().ActSplit()->isEnabled());
  TypeSize("20000");
  ui_.AnswerInput("_ordner.zip");
  Probe().ActSplit()->trigger();
  ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_FALSE(FileExists(temp_ / "_ordner.zip"));
  EXPECT_TRUE(FileExists(temp_ / "_ordner.003"));
  if (Shell("command -v unzip > /dev/null") != 0) GTEST_SKIP() << "unzip fehlt";
  const std::string joined = temp_ / "joined.zip";
  ASSERT_EQ(Shell("cat " + Quote(temp_.Path()) + "_ordner.0* > " + Quote(joined)), 0);
  EXPECT_EQ(Shell("unzip -Z1 " + Quote(joined) + " | grep -q 'ordner/.versteckt$'"), 0);
}

TEST_F(ZipWindowTest, CancelledNameQueryChangesNothing) {
  TypeSize("20000");
  const std::vector<std::string> before = ListNames(temp_.Path());
  ui_.AnswerInput(std::nullopt);
  EXPECT_TRUE(window_->BtnSplitClick(Probe().ActSplit()));
  EXPECT_EQ(ListNames(temp_.Path()), before);
  EXPECT_EQ(ui_.Instructions(), std::vector<std::string>{});
  EXPECT_FALSE(window_->Busy());
  EXPECT_EQ(Probe().CbxDstSize()->currentText(), "20000");
}

TEST_F(ZipWindowTest, EncryptingWithoutAStoredPasswordAsksForIt) {
  TOptions options = window_->Options();
  options.Zip.Encrypt = true;
  options.Zip.Password = "   ";
  window_->SetOptions(options);
  TypeSize("20000");
  const std::vector<std::string> before = ListNames(temp_.Path());
  // Cancelling the password query ends the command with nothing changed.
  ui_.AnswerInput("_paket.zip");
  ui_.AnswerInput(std::nullopt);
  EXPECT_TRUE(window_->BtnSplitClick(Probe().ActSplit()));
  ASSERT_EQ(ui_.Records().size(), 2u);
  EXPECT_EQ(ui_.Records()[1].Instruction, "ZIP-Archiv Passwort eingeben.");
  EXPECT_EQ(ui_.Records()[1].Content,
            "Das Archiv wird mit einem Passwort geschützt. Geben Sie das Passwort des "
            "ZIP-Archivs ein.");
  EXPECT_EQ(ListNames(temp_.Path()), before);

  ui_.AnswerInput("_paket.zip");
  ui_.AnswerInput("Geheim");
  ui_.AnswerInput("Geheim");  // typed twice
  Probe().ActSplit()->trigger();
  ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_FALSE(FileExists(temp_ / "_paket.zip"));
  // The typed password is for this archive only; the option keeps its own.
  EXPECT_EQ(window_->Options().Zip.Password, "   ");
  if (Shell("command -v 7z > /dev/null") != 0) GTEST_SKIP() << "7z fehlt";
  const std::string joined = temp_ / "joined.zip";
  ASSERT_EQ(Shell("cat " + Quote(temp_ / "_paket.001") + " " + Quote(temp_ / "_paket.002") + " " +
                  Quote(temp_ / "_paket.003") + " > " + Quote(joined)),
            0);
  EXPECT_EQ(Shell("7z t -pGeheim " + Quote(joined) + " > /dev/null"), 0);
  EXPECT_NE(Shell("7z t -panders " + Quote(joined) + " > /dev/null 2>&1"), 0);
}

// The status bar names each step as it runs, and a split of the archive
// stopped midway offers to delete its whole parts; "Ja" leaves the folder as
// it was, the archive removed as after every end.
TEST_F(ZipWindowTest, EachStepIsNamedAndAStoppedSplitOffersToDeleteItsParts) {
  WriteFile(temp_ / "c.bin", PatternBytes(2000000, 3));
  // The user's own files of the archive's stem, one a set in another letter case.
  const std::string others[] = {"_PAKET.001", "_Paket.KDM", "_paket.txt"};
  for (const std::string& name : others) WriteFile(temp_ / name, "eigene Datei " + name);
  Open();
  Select({"a.bin", "c.bin"});
  const std::vector<std::string> before = ListNames(temp_.Path());
  std::vector<QString> phases;
  ui_.OnProgress([&](const TProgress& progress) {
    const QString phase = Probe().LblPhase()->text().section(QLatin1Char(' '), 0, 0);
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    if (phase == QStringLiteral("Teilen…") && progress.TotalDone >= 1100000)
      QTest::keyClick(Probe().LstSrc(), Qt::Key_Escape);
  });
  TypeSize("500000");
  ui_.AnswerInput("_paket.zip");
  ui_.Answer(TCall::Message, mrYes);
  Probe().ActSplit()->trigger();
  EXPECT_EQ(phases, (std::vector<QString>{"Packen…", "Teilen…"}));
  const TRecord* stopped = ui_.Find("Teilen abgebrochen.");
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(stopped->Buttons, static_cast<unsigned>(mbYes | mbNo));
  EXPECT_NE(stopped->Content.find("_paket.001 bis _paket.002"), std::string::npos)
      << stopped->Content;
  const std::vector<std::string> said = ui_.Instructions();
  EXPECT_EQ(std::count(said.begin(), said.end(), "Teilen abgebrochen."), 1);
  EXPECT_EQ(ListNames(temp_.Path()), before);
  for (const std::string& name : others) EXPECT_EQ(ReadFile(temp_ / name), "eigene Datei " + name);
  EXPECT_EQ(ReadFile(temp_ / "c.bin"), PatternBytes(2000000, 3));
  EXPECT_FALSE(window_->Busy());
  EXPECT_TRUE(Probe().LblPhase()->text().isEmpty());
}

}  // namespace
}  // namespace kardomel::testing
