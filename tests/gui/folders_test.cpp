// SPDX-License-Identifier: GPL-3.0-or-later
// File-manager habits in both panes: a folder opens on double-click or
// Enter, Backspace and Alt+Up go to the parent, the path line above each
// tree names its folder and opens a typed one, and a refresh after a command
// leaves the tree where the user had scrolled it.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/gui/shell_view.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class FoldersTest : public TWindowTest {};

TEST_F(FoldersTest, AFolderOpensFromTheListAndTheParentKeysGoBack) {
  ASSERT_EQ(Shell("mkdir -p " + Quote(temp_ / "Urlaub/Bilder")), 0);
  Open();
  Probe().RadOtherDir()->click();  // the destination pane takes part
  const struct {
    const char* name;
    TShellTree* tree;
    TShellList* list;
  } panes[] = {{"source", Probe().TreeSrc(), Probe().LstSrc()},
               {"destination", Probe().TreeDst(), Probe().LstDst()}};
  const std::string top = temp_.Path().substr(0, temp_.Path().size() - 1);
  for (const auto& pane : panes) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.list->SelectName("Urlaub"); }, 5000));
    // Enter on the current folder opens it.
    pane.list->setFocus();
    QTest::keyClick(pane.list, Qt::Key_Return);
    EXPECT_EQ(pane.tree->SelectedPathName(), temp_ / "Urlaub") << pane.name;
    // A double-click opens the next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.list->SelectName("Bilder"); }, 5000));
    const QRect row = pane.list->visualRect(pane.list->currentIndex());
    QTest::mouseClick(pane.list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(pane.list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(pane.tree->SelectedPathName(), temp_ / "Urlaub/Bilder") << pane.name;
    // Backspace in the list, Alt+Up in the tree: one level up each.
    QTest::keyClick(pane.list, Qt::Key_Backspace);
    EXPECT_EQ(pane.tree->SelectedPathName(), temp_ / "Urlaub") << pane.name;
    pane.tree->setFocus();
    QTest::keyClick(pane.tree, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(pane.tree->SelectedPathName(), top) << pane.name;
  }
}

TEST_F(FoldersTest, ThePathLineNamesTheFolderAndOpensATypedOne) {
  ASSERT_EQ(Shell("mkdir -p " + Quote(temp_ / "Ziel")), 0);
  Open();
  const std::string top = temp_.Path().substr(0, temp_.Path().size() - 1);
  QLineEdit* line = Probe().EdtDstPath();
  EXPECT_EQ(line->text().toStdString(), top);
  line->setFocus();
  line->setText(QString::fromStdString(temp_ / "Ziel"));
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName(), temp_ / "Ziel");
  EXPECT_EQ(line->text().toStdString(), temp_ / "Ziel");

  // A wrong path says so and leaves the tree where it was.
  line->setText(QString::fromStdString(temp_ / "gibt-es-nicht"));
  QTest::keyClick(line, Qt::Key_Return);
  const TRecord* said = ui_.Find("Ordner nicht gefunden.");
  ASSERT_NE(said, nullptr);
  EXPECT_NE(said->Content.find("gibt-es-nicht"), std::string::npos) << said->Content;
  EXPECT_EQ(Probe().TreeDst()->SelectedPathName(), temp_ / "Ziel");
  EXPECT_EQ(line->text().toStdString(), temp_ / "Ziel");
  EXPECT_EQ(Probe().TreeSrc()->SelectedPathName(), top) << "the other pane stays";
}

TEST_F(FoldersTest, ARefreshKeepsTheTreeWhereItWasScrolled) {
  for (int i = 0; i < 60; ++i)
    ASSERT_EQ(Shell("mkdir " + Quote(temp_ / ("Ordner" + std::to_string(100 + i)))), 0);
  Open(temp_ / "Ordner130");
  TShellTree* tree = Probe().TreeSrc();
  QScrollBar* bar = tree->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 20; }, 5000));
  Settle();
  // The user turns the wheel: the tree is where the user put it.
  QWheelEvent wheel(QPointF(10, 10), tree->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, bar->value() > 10 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(tree->viewport(), &wheel);
  const int scrolled = bar->value();
  window_->BtnAktualisierenClick();
  Settle();
  EXPECT_EQ(bar->value(), scrolled);
}

}  // namespace
}  // namespace kardomel::testing
