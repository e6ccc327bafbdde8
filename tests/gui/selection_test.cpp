// SPDX-License-Identifier: GPL-3.0-or-later
// The mode the selected source item puts the window in, and what that
// enables.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "app/gui/shell_view.h"
#include "ui/form_look.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

// The three modes the window can be in, read back only from which of the split and join actions
// are enabled.
enum class TMode { Empty, Split, Join };

// Split alone gives Split and join alone gives Join. Neither, or both at once, counts as Empty, so
// a window that enabled both actions would pass as neither mode.
TMode ModeOf(const TFrmMain& w) {
  if (TFrmMainProbe(w).ActSplit()->isEnabled())
    return TFrmMainProbe(w).ActGlue()->isEnabled() ? TMode::Empty : TMode::Split;
  return TFrmMainProbe(w).ActGlue()->isEnabled() ? TMode::Join : TMode::Empty;
}

// Turns a mode into a word so that a failing EXPECT_STREQ prints readable modes. The "?" after the
// switch covers a value outside the enum.
const char* Name(TMode mode) {
  switch (mode) {
    case TMode::Empty:
      return "empty";
    case TMode::Split:
      return "split";
    case TMode::Join:
      return "join";
  }
  return "?";
}

// The enabled state of the controls the mode switches, as one letter each
// (1 on, 0 off): ActSplit ActSend ActGlue CbxDstSize BtnUnit CbxDstCount
// BtnRecalc CbxDstExt ChkDelete ChkBatch ChkZip.
std::string Enabled(const TFrmMain& w) {
  // One character per control, in the order of the list below. For example, split mode's
  // "11011110011" has ActGlue, CbxDstExt and ChkDelete off and every other control on.
  std::string out;
  for (bool on :
       {TFrmMainProbe(w).ActSplit()->isEnabled(), TFrmMainProbe(w).ActSend()->isEnabled(),
        TFrmMainProbe(w).ActGlue()->isEnabled(), TFrmMainProbe(w).CbxDstSize()->isEnabled(),
        TFrmMainProbe(w).BtnUnit()->isEnabled(), TFrmMainProbe(w).CbxDstCount()->isEnabled(),
        TFrmMainProbe(w).BtnRecalc()->isEnabled(), TFrmMainProbe(w).CbxDstExt()->isEnabled(),
        TFrmMainProbe(w).ChkDelete()->isEnabled(), TFrmMainProbe(w).ChkBatch()->isEnabled(),
        TFrmMainProbe(w).ChkZip()->isEnabled()})
    out += on ? '1' : '0';
  return out;
}

// Adds nothing to TWindowTest; the tests use its temp_ folder, Open, Select, Probe and the
// recorded messages in ui_.
class SelectionTest : public TWindowTest {};

TEST_F(SelectionTest, ModeFollowsTheSelectedEntry) {
  for (const char* file :
       {"report.007", "report.000", "report.100", "report.zip", "report.01a", "notes.lnk", "plain"})
    WriteFile(temp_ / file, "x");
  // A descriptor file: its lines are the extension, the part count and a size, each ended by CR
  // LF.
  WriteFile(temp_ / "Set.kdm", "txt\r\n2\r\n10\r\n");
  // The table below expects a folder ending in lowercase .zip to be split mode, while the
  // capitalised suffix and a plain folder give empty mode.
  for (const char* folder : {"archive.zip", "photos.ZIP", "photos"})
    QDir().mkdir(QString::fromStdString(temp_ / folder));
  Open();

  static const struct {
    const char* name;
    TMode mode;
    bool unknownExtension;  // join without a descriptor file: the message comes
  } kCases[] = {
      {"Set.kdm", TMode::Join, false},     {"report.007", TMode::Join, true},
      {"report.01a", TMode::Join, true},   {"report.000", TMode::Split, false},
      {"report.100", TMode::Split, false}, {"report.zip", TMode::Split, false},
      {"plain", TMode::Split, false},      {"archive.zip", TMode::Split, false},
      {"photos.ZIP", TMode::Empty, false}, {"photos", TMode::Empty, false},
      {"notes.lnk", TMode::Empty, false},
  };
  for (const auto& row : kCases) {
    // Records made before this row are counted, so only a message raised by this selection is
    // checked.
    const size_t before = ui_.Records().size();
    Select({row.name});
    EXPECT_STREQ(Name(ModeOf(*window_)), Name(row.mode)) << row.name;
    // The unknown-extension question counts only if this selection added a record and the newest
    // record is that question.
    const bool asked = ui_.Records().size() > before &&
                       ui_.Records().back().Instruction == "Dateiendung unbekannt.";
    EXPECT_EQ(asked, row.unknownExtension) << row.name;
    // The file name label is empty exactly in empty mode, and filled in both other modes.
    EXPECT_EQ(Probe().LblFileName()->text().isEmpty(), row.mode == TMode::Empty) << row.name;
  }
}

TEST_F(SelectionTest, EnabledStatesOfEachMode) {
  // Part sizes 4, 2 and 1 bytes sum to the 7 expected below; book.KDM supplies pdf, 3 and 9 for
  // book.001.
  WriteFile(temp_ / "movie.avi", PatternBytes(1000));
  WriteFile(temp_ / "set.001", "aaaa");
  WriteFile(temp_ / "set.002", "bb");
  WriteFile(temp_ / "set.003", "c");
  WriteFile(temp_ / "book.001", "aaaa");
  WriteFile(temp_ / "book.KDM", "pdf\r\n3\r\n9\r\n");
  QDir().mkdir(QString::fromStdString(temp_ / "folder"));
  Open();
  // Before any selection only the last control, ChkZip, is on.
  EXPECT_EQ(Enabled(*window_), "00000000001") << "before any selection";

  Select({"folder"});
  // A folder gives empty mode with the count box, the "=" button and the zip box on, and a source
  // size of 0.
  EXPECT_EQ(Enabled(*window_), "00000110001") << "empty selection";
  EXPECT_EQ(window_->SrcSize(), 0);

  Select({"movie.avi"});
  EXPECT_EQ(Enabled(*window_), "11011110011") << "split mode";
  // German grouping: 1000 bytes shows with a dot as the thousands separator.
  EXPECT_EQ(Probe().LblSrcSize()->text(), "1.000 Bytes");
  EXPECT_EQ(window_->SrcSize(), 1000);
  EXPECT_TRUE(Probe().CbxDstSize()->currentText().isEmpty());

  // Ticked on purpose, so the next line shows that join mode clears it.
  Probe().ChkDelete()->setChecked(true);
  Select({"book.001"});
  EXPECT_EQ(Enabled(*window_), "00100000100") << "join mode, descriptor read";
  EXPECT_FALSE(Probe().ChkDelete()->isChecked());
  EXPECT_EQ(Probe().CbxDstExt()->currentText(), "pdf");
  EXPECT_EQ(Probe().LblSrcCount()->text(), "3");
  EXPECT_EQ(Probe().CbxDstSize()->currentText(), "9");
  EXPECT_EQ(Probe().CbxDstCount()->currentText(), "1");

  Select({"set.002"});
  EXPECT_EQ(Enabled(*window_), "00100001100") << "join mode, no descriptor";
  EXPECT_EQ(Probe().LblSrcCount()->text(), "3");
  // With no descriptor, the size is the sum of the parts on disk: 4 + 2 + 1 = 7.
  EXPECT_EQ(Probe().CbxDstSize()->currentText(), "7");
  // With no extension known, focus goes to the extension box.
  EXPECT_EQ(window_->focusWidget(), Probe().CbxDstExt());

  // The destination tree follows the radio buttons in either mode.
  EXPECT_FALSE(Probe().TreeDst()->isEnabled());
  // The other-folder radio button enables the tree, the list and the new-folder button; the
  // same-folder button disables them again.
  Probe().RadOtherDir()->click();
  EXPECT_TRUE(Probe().TreeDst()->isEnabled());
  EXPECT_TRUE(Probe().LstDst()->isEnabled());
  EXPECT_TRUE(Probe().BtnNewFolder()->isEnabled());
  Probe().RadSameDir()->click();
  EXPECT_FALSE(Probe().LstDst()->isEnabled());
  EXPECT_FALSE(Probe().BtnNewFolder()->isEnabled());
}

// Several items name them all with their total size (folders counted
// with what they hold); the part count waits for the archive.
TEST_F(SelectionTest, SeveralItemsShowTheirNumberAndTotalSize) {
  WriteFile(temp_ / "a.bin", std::string(3000, 'a'));
  ASSERT_EQ(Shell("mkdir " + Quote(temp_ / "Ordner")), 0);
  WriteFile(temp_ / "Ordner/b.bin", std::string(2000, 'b'));
  Open();
  Select({"a.bin", "Ordner"});
  // Total size 3000 + 2000 = 5000 bytes, the folder counted by its contents.
  EXPECT_EQ(Probe().LblFileName()->text(), "2 Objekte, " + QLocale().formattedDataSize(5000, 1));
  // 5000 / 1024 ≈ 4.88, shown with one decimal and a German comma as 4,9 KiB; the tooltip keeps
  // the exact bytes.
  EXPECT_EQ(Probe().LblSrcSize()->text(), "4,9 KiB");
  EXPECT_EQ(Probe().LblSrcSize()->toolTip(), "5.000 Bytes");
  TypeSize("1000");
  // Leaving the size box would normally compute a part count; with several items it stays empty.
  window_->CbxDstSizeExit();
  EXPECT_TRUE(Probe().CbxDstCount()->currentText().isEmpty());
}

// Join mode names the file it will write and disables what does nothing
// for a join: the zip box, the count and its "=".
TEST_F(SelectionTest, JoinModeNamesItsTargetAndDisablesWhatDoesNotApply) {
  WriteFile(temp_ / "r.001", "abc");
  WriteFile(temp_ / "r.002", "de");
  WriteFile(temp_ / "r.KDM", "txt\r\n2\r\n5\r\n");
  TTempFolder other;
  Open();
  Select({"r.001"});
  // The join target takes the descriptor's extension: r.KDM names txt, so r.001 joins to r.txt
  // beside it.
  EXPECT_EQ(Probe().LblStatus()->toolTip().toStdString(), "Ziel: " + temp_ / "r.txt");
  EXPECT_FALSE(Probe().ChkZip()->isEnabled());
  EXPECT_FALSE(Probe().LblZip()->isEnabled());
  EXPECT_FALSE(Probe().CbxDstCount()->isEnabled());
  EXPECT_FALSE(Probe().BtnRecalc()->isEnabled());
  Probe().RadOtherDir()->click();
  // Choosing another destination folder moves the named target there.
  Probe().TreeDst()->SetSelectedPathName(other.Path());
  EXPECT_EQ(Probe().LblStatus()->toolTip().toStdString(), "Ziel: " + other / "r.txt");

  WriteFile(temp_ / "a.bin", "abc");
  Select({"a.bin"});
  // Outside join mode the status label is cleared.
  EXPECT_TRUE(Probe().LblStatus()->text().isEmpty()) << "no target outside join mode";
  EXPECT_TRUE(Probe().ChkZip()->isEnabled());
  EXPECT_TRUE(Probe().LblZip()->isEnabled());
}

TEST_F(SelectionTest, SeveralFilesLockZipAndCount) {
  WriteFile(temp_ / "a.txt", "a");
  WriteFile(temp_ / "b.txt", "b");
  Open();
  Select({"a.txt", "b.txt"});
  // Two files force the zip box ticked and lock it, together with the count and "=". The label
  // turns the form's warning red.
  EXPECT_TRUE(Probe().ChkZip()->isChecked());
  EXPECT_FALSE(Probe().ChkZip()->isEnabled());
  EXPECT_FALSE(Probe().CbxDstCount()->isEnabled());
  EXPECT_FALSE(Probe().BtnRecalc()->isEnabled());
  EXPECT_EQ(Probe().LblZip()->palette().color(QPalette::WindowText), WarningRedOnForm(*window_));

  Select({"a.txt"});
  EXPECT_FALSE(Probe().ChkZip()->isChecked());
  EXPECT_TRUE(Probe().ChkZip()->isEnabled());
  EXPECT_TRUE(Probe().CbxDstCount()->isEnabled());
  // Back to one file, the zip box is unticked and enabled, and its label is no longer red.
  EXPECT_NE(Probe().LblZip()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(SelectionTest, PartsCountedWithoutDescriptor) {
  static const struct {
    const char* name;
    // Part k is written with k bytes, so the expected total is the sum of the present part
    // numbers: 1+…+5 = 15, 2+…+5 = 14.
    std::vector<int> present;  // part numbers on disk
    const char* count;
    const char* total;
  } kCases[] = {
      {"five parts", {1, 2, 3, 4, 5}, "5", "15"},
      {"first part missing", {2, 3, 4, 5}, "5", "14"},
      {"only the first", {1}, "1", "1"},
  };
  Open();
  for (const auto& row : kCases) {
    TTempFolder folder;
    // Names are padded to three digits: "00" below 10, "0" from 10 up, giving p.001 to p.005.
    for (int k : row.present)
      WriteFile(folder / ("p." + std::string(k < 10 ? "00" : "0") + std::to_string(k)),
                std::string(k, 'x'));
    // Each row gets a fresh folder, selected in the source tree, so parts from earlier rows cannot
    // count.
    Probe().TreeSrc()->SetSelectedPathName(folder.Path());
    // The first part on disk is selected; the count still reaches 5 when p.001 is missing.
    Select({row.present.front() == 1 ? "p.001" : "p.002"});
    EXPECT_EQ(Probe().LblSrcCount()->text(), row.count) << row.name;
    EXPECT_EQ(Probe().CbxDstSize()->currentText(), row.total) << row.name;
    EXPECT_NE(ui_.Find("Dateiendung unbekannt."), nullptr) << row.name;
  }
}

// Both trees open at the chosen folders and keep them in sight while the
// folders around them are read, deep down among many siblings.
TEST_F(SelectionTest, TreesRevealTheirFolders) {
  // Eighty sibling folders d00 to d79, so d71 lies far enough down that the tree must scroll to
  // show it.
  for (int k = 0; k < 80; ++k)
    ASSERT_TRUE(QDir(QString::fromStdString(temp_.Path()))
                    .mkpath(QStringLiteral("d%1").arg(k, 2, 10, QLatin1Char('0'))));
  const std::string folder = temp_ / "d71";
  Open(folder);
  Probe().RadOtherDir()->click();
  for (TShellTree* tree : {Probe().TreeSrc(), Probe().TreeDst()}) {
    // Shown means: a current item exists, it is the chosen folder, and its row lies wholly inside
    // the visible viewport.
    auto shown = [&] {
      const QModelIndex item = tree->currentIndex();
      return item.isValid() && tree->Model()->filePath(item) == QString::fromStdString(folder) &&
             tree->viewport()->rect().contains(tree->visualRect(item));
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000)) << tree->objectName().toStdString();
  }
}

// The tree with the keyboard focus is framed in the highlight colour; the
// other tree is not.
TEST_F(SelectionTest, TheFocusedTreeIsFramed) {
  Open(temp_.Path());
  Probe().RadOtherDir()->click();
  // Checks column x = 1 of every row of the viewport image against the active highlight colour.
  // The height check keeps an empty image from counting as framed.
  auto framed = [](TShellTree* tree) {
    // The whole left edge, not a point a selected row might cover.
    const QImage shot = tree->viewport()->grab().toImage();
    const QColor highlight = tree->palette().color(QPalette::Active, QPalette::Highlight);
    for (int y = 0; y < shot.height(); ++y)
      if (shot.pixelColor(1, y) != highlight) return false;
    return shot.height() > 0;
  };
  for (TShellTree* focused : {Probe().TreeSrc(), Probe().TreeDst()}) {
    // The tree not given focus in this round, which must show no frame.
    TShellTree* other = focused == Probe().TreeSrc() ? Probe().TreeDst() : Probe().TreeSrc();
    focused->setFocus(Qt::TabFocusReason);
    // Focus changes can arrive through events, so the test waits for them before grabbing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }, 5000));
    EXPECT_TRUE(framed(focused)) << focused->objectName().toStdString();
    EXPECT_FALSE(framed(other)) << other->objectName().toStdString();
  }
}

}  // namespace
}  // namespace kardomel::testing
