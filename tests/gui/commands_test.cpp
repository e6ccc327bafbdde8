// SPDX-License-Identifier: GPL-3.0-or-later
// The split and the join pressed in the window, end to end on temp folders:
// the files they leave, what they report, the disk change on a removable
// medium and the join's overwrite and missing-part questions.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <cstdio>
#include <map>

#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "app/gui/stop_signals.h"
#include "dialogs/frm_info.h"
#include "ui/qt_text.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class CommandsTest : public TWindowTest {
 protected:
  // Splits Name (already in the source folder) into parts of Size bytes.
  void Split(const char* name, const char* size) {
    Select({name});
    ASSERT_TRUE(Probe().ActSplit()->isEnabled()) << name;
    TypeSize(size);
    Probe().ActSplit()->trigger();
  }
  // The split writes its parts only, without the descriptor file.
  void WithoutDescriptor() {
    TOptions options = window_->Options();
    options.KdmFile = false;
    window_->SetOptions(options);
  }
  static void Move(const std::string& from, const std::string& to) {
    ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0) << from;
  }
};

TEST_F(CommandsTest, SplitThenJoinRebuildTheFile) {
  const std::string data = PatternBytes(5000);
  WriteFile(temp_ / "report.pdf", data);
  Open();
  Probe().ChkBatch()->setChecked(true);
  Split("report.pdf", "1456");
  const TRecord* done = ui_.Find("Datei wurde geteilt.");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Content,
            temp_ / "report.pdf" + " wurde im Ordner\r" + temp_.Path() + "\rin 4 Teile geteilt.");
  EXPECT_EQ(ui_.MaxPartCount(), 4);
  EXPECT_EQ(FileSize(temp_ / "report.004"), 5000 - 3 * 1456);
  EXPECT_TRUE(FileExists(temp_ / "report.KDM"));
  EXPECT_TRUE(FileExists(temp_ / "report.bat"));
  EXPECT_FALSE(window_->Busy());
  EXPECT_EQ(Probe().Gauge()->Progress(), 0);
  EXPECT_TRUE(Probe().ActInfo()->isEnabled());

  ASSERT_EQ(std::remove((temp_ / "report.pdf").c_str()), 0);
  Select({"report.003"});
  EXPECT_EQ(Probe().CbxDstExt()->currentText(), "pdf");
  Probe().ChkDelete()->setChecked(true);
  Probe().ActGlue()->trigger();
  const TRecord* joined = ui_.Find("Teildateien zusammengesetzt.");
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->Content,
            temp_ / "report.pdf" + " wurde zusammengesetzt.\rDie Teildateien wurden gelöscht.");
  EXPECT_EQ(ReadFile(temp_ / "report.pdf"), data);
  EXPECT_EQ(ListNames(temp_.Path()), std::vector<std::string>{"report.pdf"});
  // After a completed join nothing is selected: the empty selection.
  EXPECT_EQ(Probe().LstSrc()->SelCount(), 0);
  EXPECT_FALSE(Probe().ActGlue()->isEnabled());
  EXPECT_TRUE(Probe().LblFileName()->text().isEmpty());
}

TEST_F(CommandsTest, SplitIntoTheChosenFolderShowsIt) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  TTempFolder out;
  Open();
  Probe().RadOtherDir()->click();
  Probe().TreeDst()->SetSelectedPathName(out.Path());
  Probe().ChkBatch()->setChecked(false);
  WithoutDescriptor();
  Split("a.bin", "1000");
  EXPECT_EQ(ListNames(out.Path()), (std::vector<std::string>{"a.001", "a.002", "a.003"}));
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName() + "/", out.Path());
}

// The folder a split writes into is the one the tree shows, by the name it
// has now: a new folder renamed in place, or renamed again with F2.
TEST_F(CommandsTest, ANewFolderRenamedInTheTreeIsTheTarget) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  TTempFolder out;
  Open();
  Probe().RadOtherDir()->click();
  TShellTree& tree = *Probe().TreeDst();
  tree.SetSelectedPathName(out.Path());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return tree.currentIndex().isValid() && tree.SelectedPathName() + "/" == out.Path(); },
      5000));
  Probe().ChkBatch()->setChecked(false);
  WithoutDescriptor();
  // Types Name into the tree's open name editor and confirms it.
  auto rename = [&](const QString& name) {
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          editor = tree.viewport()->findChild<QLineEdit*>();
          return editor != nullptr && editor->isVisible();
        },
        5000));
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  };

  Probe().BtnNewFolder()->click();
  ASSERT_TRUE(FileExists(out / "Neuer Ordner"));
  rename("Teile");
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileExists(out / "Teile"); }, 5000));
  // The tree takes the new name once the editor has committed it.
  (void)QTest::qWaitFor([&] { return tree.SelectedPathName() == out / "Teile"; }, 5000);
  EXPECT_EQ(tree.SelectedPathName(), out / "Teile");
  Split("a.bin", "1000");
  EXPECT_EQ(ui_.Find("Fehlermeldung!"), nullptr);
  EXPECT_EQ(ListNames(out / "Teile"), (std::vector<std::string>{"a.001", "a.002", "a.003"}));

  // The split's refresh may still be settling the tree; F2 renames the current folder.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.SelectedPathName() == out / "Teile"; }, 5000));
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_F2);
  rename("Fertig");
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileExists(out / "Fertig"); }, 5000));
  (void)QTest::qWaitFor([&] { return tree.SelectedPathName() == out / "Fertig"; }, 5000);
  EXPECT_EQ(tree.SelectedPathName(), out / "Fertig");
  EXPECT_EQ(Probe().LstDst()->Folder(), out / "Fertig") << "the list follows the tree";
  WriteFile(temp_ / "b.bin", PatternBytes(1500));
  Split("b.bin", "1000");
  EXPECT_EQ(ui_.Find("Fehlermeldung!"), nullptr);
  EXPECT_EQ(ListNames(out / "Fertig"),
            (std::vector<std::string>{"a.001", "a.002", "a.003", "b.001", "b.002"}));
}

TEST_F(CommandsTest, RefusedSplitFocusesTheField) {
  WriteFile(temp_ / "small.txt", "0123456789");
  Open();
  static const struct {
    const char* size;
    const char* instruction;
    const char* focus;
  } kCases[] = {
      {"100", "Eingabe erwartet.", "CbxDstSize"},  // one part only: count 1
      {"-5", "Eingabe erwartet.", "CbxDstSize"},
      {"abc", "Fehlerhafte Eingabe.", "CbxDstSize"},  // named, not taken for a missing size
  };
  for (const auto& row : kCases) {
    Split("small.txt", row.size);
    const TRecord* warning = ui_.Find(row.instruction);
    ASSERT_NE(warning, nullptr) << row.size;
    EXPECT_EQ(warning->Kind, TMsgKind::Warning) << row.size;
    ASSERT_NE(window_->focusWidget(), nullptr) << row.size;
    EXPECT_TRUE(window_->focusWidget()->objectName() == row.focus ||
                window_->focusWidget()->parent()->objectName() == row.focus)
        << row.size;
    EXPECT_FALSE(FileExists(temp_ / "small.001")) << row.size;
  }
  // A count typed beyond 999 and not evaluated is refused on the count field.
  Select({"small.txt"});
  Probe().LstSrc()->setFocus();
  Probe().CbxDstSize()->setEditText("1");
  Probe().CbxDstCount()->setEditText("1000");
  Probe().ActSplit()->trigger();
  ASSERT_NE(ui_.Find("Maximale Teilanzahl überschritten."), nullptr);
  EXPECT_EQ(window_->focusWidget() != nullptr ? window_->focusWidget()->objectName() : "",
            "CbxDstCount");
}

TEST_F(CommandsTest, DiskChangeSparesTheSourceAndTheWrittenParts) {
  // The source lies on the removable medium and the parts go beside it.
  const std::string data = PatternBytes(3000);
  WriteFile(temp_ / "big.dat", data);
  WriteFile(temp_ / "junk.txt", std::string(200, 'j'));
  env_.SetRemovable(temp_.Path());
  env_.SetCapacity(temp_.Path(), 4000);
  Open();
  Probe().ChkBatch()->setChecked(false);
  WithoutDescriptor();
  ui_.Answer(TCall::DeleteFiles, 1);     // 800 free: delete what is there
  ui_.Answer(TCall::DeleteFiles, 1);     // full after part 1: delete again
  ui_.Answer(TCall::DeleteFiles, 0);     // nothing left to delete: "&Nein"
  ui_.Answer(TCall::Message, mrCancel);  // "Eingabe erwartet.": give up
  ui_.Answer(TCall::Message, mrNo);      // the offer to delete the whole part
  Split("big.dat", "1000");
  EXPECT_EQ(ReadFile(temp_ / "big.dat"), data);
  EXPECT_EQ(ReadFile(temp_ / "big.001"), data.substr(0, 1000));
  EXPECT_FALSE(FileExists(temp_ / "junk.txt"));
  EXPECT_FALSE(FileExists(temp_ / "big.002"));
  EXPECT_EQ(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_FALSE(window_->Busy());
}

// A fixed disk too small for the whole set is named before the first part
// is written: cancelled, nothing is written; another folder takes the set.
TEST_F(CommandsTest, AFixedDiskTooSmallIsNamedBeforeTheSplit) {
  const std::string data = PatternBytes(3000);
  WriteFile(temp_ / "big.dat", data);
  TTempFolder other;
  env_.SetFreeSpace(temp_.Path(), 1500);
  Open();
  Probe().ChkBatch()->setChecked(false);
  WithoutDescriptor();
  ui_.Answer(TCall::Message, mrCancel);
  Split("big.dat", "1000");
  const TRecord* said = ui_.Find("Nicht genug Speicherplatz.");
  ASSERT_NE(said, nullptr);
  EXPECT_FALSE(said->Busy) << "asked before the split began";
  EXPECT_NE(said->Content.find(temp_.Path()), std::string::npos) << said->Content;
  EXPECT_EQ(said->Buttons, unsigned(mbYes | mbCancel));
  EXPECT_FALSE(FileExists(temp_ / "big.001"));

  ui_.Answer(TCall::Message, mrYes);
  ui_.AnswerBrowse(other.Path());
  Split("big.dat", "1000");
  EXPECT_FALSE(FileExists(temp_ / "big.001"));
  EXPECT_EQ(ReadFile(other / "big.001") + ReadFile(other / "big.002") + ReadFile(other / "big.003"),
            data);
}

// While a command runs, the toolbar shows that none can start; the phase
// line guesses the time left from the throughput so far.
TEST_F(CommandsTest, BusyDisablesTheCommandsAndTheTimeLeftIsGuessed) {
  WriteFile(temp_ / "a.bin", "abc");
  Open();
  Select({"a.bin"});
  ASSERT_TRUE(Probe().ActSplit()->isEnabled());
  window_->SetIdle(false);
  EXPECT_FALSE(Probe().ActSplit()->isEnabled());
  EXPECT_FALSE(Probe().ActSend()->isEnabled());
  window_->SetIdle(true);
  EXPECT_TRUE(Probe().ActSplit()->isEnabled());

  TProgress progress;
  progress.TotalDone = 1000;
  progress.TotalSize = 4000;
  EXPECT_EQ(RemainingText(progress, 2000000), " noch 0:06");
  EXPECT_EQ(RemainingText(progress, 500000), "") << "no guess in the first second";
  progress.TotalSize = 0;
  EXPECT_EQ(RemainingText(progress, 2000000), "");
}

TEST_F(CommandsTest, DiskChangeGoesOnWithTheNextMedium) {
  const std::string data = PatternBytes(2500);
  WriteFile(temp_ / "big.dat", data);
  TTempFolder disk, carried;
  env_.SetRemovable(disk.Path());
  env_.SetCapacity(disk.Path(), 2000);
  Open();
  Probe().RadOtherDir()->click();
  Probe().TreeDst()->SetSelectedPathName(disk.Path());
  Probe().ChkBatch()->setChecked(false);
  WithoutDescriptor();
  ui_.Answer(TCall::DeleteFiles, 0, [&] {
    // The user takes the full medium out and puts in an empty one.
    Move(disk / "big.001", carried / "big.001");
    Move(disk / "big.002", carried / "big.002");
  });
  ui_.Answer(TCall::Message, mrOk);
  Split("big.dat", "1000");
  ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_EQ(
      ReadFile(carried / "big.001") + ReadFile(carried / "big.002") + ReadFile(disk / "big.003"),
      data);
}

TEST_F(CommandsTest, JoinAsksBeforeWritingOverAFile) {
  WriteFile(temp_ / "r.001", "abc");
  WriteFile(temp_ / "r.002", "de");
  WriteFile(temp_ / "r.KDM", "txt\r\n2\r\n5\r\n");
  WriteFile(temp_ / "r.txt", "old");
  Open();
  Select({"r.001"});
  ui_.Answer(TCall::Overwrite, mrKeep);
  Probe().ActGlue()->trigger();
  const TRecord* kept = ui_.Find("Hinweis.");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Content, "Die Datei " + temp_ / "r.txt" + " wurde nicht zusammengesetzt.");
  EXPECT_EQ(ReadFile(temp_ / "r.txt"), "old");
  EXPECT_EQ(Probe().LstSrc()->SelCount(), 1);  // the selection stays
  EXPECT_FALSE(window_->Busy());

  ui_.Answer(TCall::Overwrite, mrOverwrite);
  Probe().ActGlue()->trigger();
  EXPECT_EQ(ReadFile(temp_ / "r.txt"), "abcde");
}

TEST_F(CommandsTest, JoinWaitsForAMissingPart) {
  TTempFolder elsewhere;
  WriteFile(temp_ / "r.001", "abc");
  WriteFile(elsewhere / "r.002", "de");
  WriteFile(temp_ / "r.KDM", "txt\r\n2\r\n5\r\n");
  Open();
  Select({"r.001"});
  ui_.Answer(TCall::Message, mrCancel);  // "Kardomel wartet.": give up
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Kardomel wartet."), nullptr);
  EXPECT_EQ(ui_.Find("Kardomel wartet.")->Content,
            "Bitte legen Sie den nächsten Datenträger ein.\rKardomel wartet auf die Teildatei " +
                temp_ / "r.002" + ".");
  EXPECT_EQ(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  EXPECT_FALSE(FileExists(temp_ / "r.txt"));  // nothing partial under the final name
  EXPECT_EQ(Probe().Gauge()->Progress(), 0);

  Select({"r.001"});
  ui_.Answer(TCall::Message, mrOk, [&] { Move(elsewhere / "r.002", temp_ / "r.002"); });
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  EXPECT_EQ(ReadFile(temp_ / "r.txt"), "abcde");
}

TEST_F(CommandsTest, AFailingEvaluationAfterAJoinLeavesTheWindowUsable) {
  TTempFolder elsewhere;
  WriteFile(temp_ / "r.001", "abc");
  WriteFile(elsewhere / "r.002", "de");
  WriteFile(temp_ / "r.KDM", "txt\r\n2\r\n5\r\n");
  Open();
  Select({"r.001"});
  // While the join waits for the missing part, the descriptor goes bad; the
  // selection evaluated at the end then fails to read it.
  ui_.Answer(TCall::Message, mrCancel, [&] { WriteFile(temp_ / "r.KDM", "txt\r\nzwei\r\n5\r\n"); });
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Kardomel wartet."), nullptr);
  ASSERT_NE(ui_.Find("Fehlermeldung!"), nullptr);
  EXPECT_FALSE(window_->Busy());
  EXPECT_TRUE(Probe().ActInfo()->isEnabled());
  EXPECT_TRUE(Probe().ActClose()->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Under the closing report the status shows the whole size done, however
// quick the copy was; afterwards gauge and status are empty.
TEST_F(CommandsTest, TheStatusEndsWithTheFinalFigure) {
  WriteFile(temp_ / "r.bin", PatternBytes(5000000));
  Open();
  std::map<std::string, QString> status;
  std::map<std::string, QString> phase;
  ui_.OnMessage([&](const std::string& instruction) {
    status[instruction] = Probe().LblStatus()->text();
    phase[instruction] = Probe().LblPhase()->text();
  });
  Split("r.bin", "1456128");
  ASSERT_EQ(std::remove((temp_ / "r.bin").c_str()), 0);
  // The lists are read again after the split; the part is selected once the
  // list shows the folder as it is now, or the re-reading takes it away.
  auto listed = [&](const QString& name) {
    QFileSystemModel* model = Probe().LstSrc()->Model();
    const QModelIndex folder = model->index(ToQString(temp_.Path()));
    for (int row = 0; row < model->rowCount(folder); ++row)
      if (model->index(row, 0, folder).data().toString() == name) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listed("r.bin") && listed("r.001"); }, 5000));
  Select({"r.001"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Probe().ActGlue()->isEnabled(); }, 5000));
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  EXPECT_TRUE(status["Datei wurde geteilt."].startsWith("4,8 MiB von 4,8 MiB"))
      << status["Datei wurde geteilt."].toStdString();
  EXPECT_TRUE(status["Teildateien zusammengesetzt."].startsWith("4,8 MiB von 4,8 MiB"))
      << status["Teildateien zusammengesetzt."].toStdString();
  EXPECT_TRUE(phase["Datei wurde geteilt."].startsWith("Teilen…"));
  EXPECT_TRUE(phase["Teildateien zusammengesetzt."].startsWith("Zusammensetzen…"));
  EXPECT_TRUE(Probe().LblPhase()->text().isEmpty());
  EXPECT_TRUE(Probe().LblStatus()->text().isEmpty());
  EXPECT_GE(Probe().LblStatus()->width(),
            Probe().LblStatus()->fontMetrics().horizontalAdvance(status["Datei wurde geteilt."]));
}

// Two folders of one disk: whichever tree moves, both free-space lines are
// measured anew and show one figure, a human size with the bytes in the tooltip.
TEST_F(CommandsTest, BothFreeSpaceLinesAreRefreshedTogether) {
  TTempFolder out;
  env_.SetFreeSpace(temp_.Path(), 5000000000);
  env_.SetFreeSpace(out.Path(), 6000000000);
  Open();
  Probe().RadOtherDir()->click();
  Probe().TreeDst()->SetSelectedPathName(out.Path());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Probe().LblDstDiskFree()->text() == "5,6 GiB frei"; }, 5000))
      << Probe().LblDstDiskFree()->text().toStdString();
  env_.SetFreeSpace(temp_.Path(), 4000000000);
  Probe().TreeDst()->SetSelectedPathName(temp_.Path());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Probe().LblDstDiskFree()->text() == "3,7 GiB frei"; }, 5000))
      << Probe().LblDstDiskFree()->text().toStdString();
  EXPECT_EQ(Probe().LblSrcDiskFree()->text(), "3,7 GiB frei");
  EXPECT_EQ(Probe().LblSrcDiskFree()->toolTip(), "4.000.000.000 Bytes frei");
}

// The gauge counts percent of the command's bytes in every phase: packing
// reports percent of 100, a split the part it is at.
TEST(GaugePercentTest, OneMeasureInEveryPhase) {
  struct TCase {
    const char* Name;
    TProgress Progress;
    int Percent;
  };
  const TCase cases[] = {
      {"packing", {45, 100, 0, 0, 450, 1000}, 45},
      {"second of four parts, half done", {2, 4, 250, 500, 750, 2000}, 37},
      {"last byte", {4, 4, 500, 500, 2000, 2000}, 100},
      {"total unknown: the parts", {3, 4, 0, 0, 123, 0}, 75},
      {"nothing yet", {0, 0, 0, 0, 0, 0}, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(GaugePercent(c.Progress), c.Percent) << c.Name;
}

// After a command both lists and both free-space labels show the disk as it
// is now, without F5: here a join replaced a small file by a large one.
TEST_F(CommandsTest, ListsAndFreeSpaceAreCurrentAfterACommand) {
  TTempFolder out;
  const std::string data = PatternBytes(5000000);
  for (int k = 0; k < 4; ++k)
    WriteFile(temp_ / ("r.00" + std::to_string(k + 1)), data.substr(k * 1456128, 1456128));
  WriteFile(temp_ / "r.KDM", "txt\r\n4\r\n5000000\r\n");
  WriteFile(out / "r.txt", "old");
  env_.SetFreeSpace(temp_.Path(), 9000000000);
  env_.SetFreeSpace(out.Path(), 9100000000);
  Open();
  Probe().RadOtherDir()->click();
  Probe().TreeDst()->SetSelectedPathName(out.Path());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Probe().LblDstDiskFree()->toolTip() == "9.100.000.000 Bytes frei"; }, 5000));
  auto sizeShown = [&] {
    const QModelIndex item = Probe().LstDst()->Model()->index(ToQString(out / "r.txt"));
    return item.siblingAtColumn(1).data().toString();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return sizeShown() == "3 Bytes"; }, 5000))
      << sizeShown().toStdString();
  Select({"r.001"});
  env_.SetFreeSpace(temp_.Path(), 8990000000);
  env_.SetFreeSpace(out.Path(), 9095000000);
  ui_.Answer(TCall::Overwrite, mrOverwrite);
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  EXPECT_EQ(Probe().LblSrcDiskFree()->toolTip(), "8.990.000.000 Bytes frei");
  EXPECT_EQ(Probe().LblDstDiskFree()->toolTip(), "9.095.000.000 Bytes frei");
  EXPECT_EQ(Probe().LblDstDiskFree()->text(), "8,5 GiB frei");
  EXPECT_TRUE(QTest::qWaitFor([&] { return sizeShown() == "4,8 MiB"; }, 5000))
      << sizeShown().toStdString();
}

// Escape and the status bar's "Abbrechen" button stop a copy in the middle:
// the window lets them through while it takes no other input.
TEST_F(CommandsTest, EscapeOrTheCancelButtonStopsTheCopy) {
  const std::string data = PatternBytes(2000000);
  WriteFile(temp_ / "big.bin", data);
  Open();
  bool buttonShown = false;
  ui_.OnProgress([&](const TProgress& progress) {
    if (progress.TotalDone < 700000) return;
    buttonShown = Probe().BtnCancel()->isVisible();
    QTest::keyClick(Probe().LstSrc(), Qt::Key_Escape);
  });
  ui_.Answer(TCall::Message, mrNo);  // the whole part stays
  Split("big.bin", "500000");
  EXPECT_TRUE(buttonShown);
  EXPECT_EQ(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_EQ(ListNames(temp_.Path()), (std::vector<std::string>{"big.001", "big.bin"}));
  EXPECT_EQ(ReadFile(temp_ / "big.001"), data.substr(0, 500000));
  EXPECT_FALSE(window_->Busy());
  EXPECT_FALSE(Probe().BtnCancel()->isVisible());
  EXPECT_TRUE(Probe().LblStatus()->text().isEmpty());

  // The join of the whole set, stopped by the button; the parts stay.
  ui_.OnProgress({});
  Split("big.bin", "500000");
  ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  ASSERT_EQ(std::remove((temp_ / "big.bin").c_str()), 0);
  const std::vector<std::string> set = ListNames(temp_.Path());
  ui_.OnProgress([&](const TProgress& progress) {
    if (progress.TotalDone >= 700000 && Probe().BtnCancel()->isEnabled())
      QTest::mouseClick(Probe().BtnCancel(), Qt::LeftButton);
  });
  Select({"big.002"});
  Probe().ChkDelete()->setChecked(true);
  Probe().ActGlue()->trigger();
  EXPECT_EQ(ui_.Find("Teildateien zusammengesetzt."), nullptr);
  const TRecord* stopped = ui_.Find("Zusammensetzen abgebrochen.");
  ASSERT_NE(stopped, nullptr);
  EXPECT_NE(stopped->Content.find("big.bin wurde nicht geschrieben"), std::string::npos)
      << stopped->Content;
  EXPECT_EQ(ListNames(temp_.Path()), set);
  EXPECT_FALSE(window_->Busy());
}

// A stopped split names the whole parts that stayed and offers to delete
// them; "Ja" leaves the folder as it was before the split.
TEST_F(CommandsTest, AStoppedSplitOffersToDeleteTheWholeParts) {
  const std::string data = PatternBytes(2000000);
  WriteFile(temp_ / "big.bin", data);
  Open();
  // Meanwhile every button of the toolbar looks as unusable as it is.
  std::vector<std::string> usable;
  ui_.OnProgress([&](const TProgress& progress) {
    if (usable.empty() && progress.TotalDone >= 600000) {
      for (QToolButton* button : window_->findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (button->isVisible() && button->isEnabled())
          usable.push_back(ToStdString(button->toolTip()));
      usable.emplace_back();  // looked once
    }
    if (progress.TotalDone >= 1100000) QTest::keyClick(Probe().LstSrc(), Qt::Key_Escape);
  });
  ui_.Answer(TCall::Message, mrYes);
  Split("big.bin", "500000");
  EXPECT_EQ(usable, std::vector<std::string>{""});
  const TRecord* stopped = ui_.Find("Teilen abgebrochen.");
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(stopped->Buttons, static_cast<unsigned>(mbYes | mbNo));
  EXPECT_NE(stopped->Content.find("big.001 bis big.002"), std::string::npos) << stopped->Content;
  EXPECT_NE(stopped->Content.find("endgültig gelöscht"), std::string::npos);
  EXPECT_EQ(ListNames(temp_.Path()), (std::vector<std::string>{"big.bin"}));
  EXPECT_FALSE(window_->Busy());
}

// SIGTERM or SIGHUP during a copy stops it as Escape does; the program ends
// only once the command has cleaned up, and at once when nothing runs. The
// signal itself goes through the pipe to the event loop.
TEST_F(CommandsTest, AStopSignalStopsTheCopyThenEndsTheProgram) {
  const std::string data = PatternBytes(2000000);
  WriteFile(temp_ / "big.bin", data);
  Open();
  std::vector<std::pair<int, bool>> ends;  // signal, busy when the program would end
  window_->SetSignalEnd([&](int signal) { ends.emplace_back(signal, window_->Busy()); });
  TStopSignals stopSignals;
  QObject::connect(&stopSignals, &TStopSignals::Received, window_.get(),
                   [&](int signal) { window_->StopOnSignal(signal); });
  bool sent = false;
  ui_.OnProgress([&](const TProgress& progress) {
    if (progress.TotalDone < 700000 || sent) return;
    sent = true;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The window reads the pipe when its event loop next runs, which a
    // copy lets it do every 50 ms; this one is too short to wait for that.
    QCoreApplication::processEvents();
  });
  Split("big.bin", "500000");
  EXPECT_TRUE(sent);
  EXPECT_EQ(ui_.Find("Datei wurde geteilt."), nullptr);
  ASSERT_NE(ui_.Find("Teilen abgebrochen."), nullptr);
  EXPECT_EQ(ListNames(temp_.Path()), (std::vector<std::string>{"big.001", "big.bin"}));
  EXPECT_EQ((ends), (std::vector<std::pair<int, bool>>{{SIGTERM, false}}));

  ui_.OnProgress({});
  ASSERT_EQ(std::raise(SIGHUP), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ends.size() == 2; }, 5000));
  EXPECT_EQ((ends), (std::vector<std::pair<int, bool>>{{SIGTERM, false}, {SIGHUP, false}}));
}

TEST_F(CommandsTest, JoinWithoutExtensionIsRefused) {
  WriteFile(temp_ / "r.001", "abc");
  Open();
  Select({"r.001"});
  Probe().ActGlue()->trigger();
  ASSERT_NE(ui_.Find("Dateiendung fehlt."), nullptr);
  EXPECT_EQ(window_->focusWidget(), Probe().CbxDstExt());
  EXPECT_EQ(ListNames(temp_.Path()), std::vector<std::string>{"r.001"});
}

}  // namespace
}  // namespace kardomel::testing
