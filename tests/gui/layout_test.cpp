// SPDX-License-Identifier: GPL-3.0-or-later
// The window at its minimum size: every caption whole, the Name columns of
// both lists wide enough to read, also after maximise and restore; at its
// default size the trees show a dozen folders.
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTest>

#include "app/gui/shell_view.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class LayoutTest : public TWindowTest {
 protected:
  // The captions narrower than their text, by object name or text.
  QStringList CutCaptions() const {
    QStringList cut;
    auto check = [&](QWidget* widget, const QString& text) {
      if (text.isEmpty() || !widget->isVisibleTo(window_.get())) return;
      if (widget->width() < widget->sizeHint().width())
        cut << QStringLiteral("%1 (%2 < %3)")
                   .arg(text)
                   .arg(widget->width())
                   .arg(widget->sizeHint().width());
    };
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>())
      check(button, button->text());
    for (QLabel* label : window_->findChildren<QLabel*>()) check(label, label->text());
    return cut;
  }
  void ExpectReadableNames(const char* when) {
    for (TShellList* list : {Probe().LstSrc(), Probe().LstDst()})
      EXPECT_GE(list->header()->sectionSize(0), list->MinNameWidth())
          << list->objectName().toStdString() << " " << when;
  }
};

TEST_F(LayoutTest, NothingIsCutOffAtTheMinimumSize) {
  WriteFile(temp_ / "Urlaub.avi", PatternBytes(5000));
  Open();
  window_->resize(window_->minimumSize());
  Settle();
  Select({"Urlaub.avi"});
  ASSERT_EQ(window_->size(), window_->minimumSize());
  EXPECT_GE(window_->minimumWidth(), 611);
  EXPECT_TRUE(CutCaptions().isEmpty()) << CutCaptions().join(", ").toStdString();
  ExpectReadableNames("at the minimum size");

  window_->showMaximized();
  Settle();
  window_->showNormal();
  window_->resize(window_->minimumSize());
  Settle();
  EXPECT_TRUE(CutCaptions().isEmpty()) << CutCaptions().join(", ").toStdString();
  ExpectReadableNames("after maximise and restore");
  // In a wide list the name takes the room the other columns leave.
  window_->resize(1400, 700);
  Settle();
  TShellList& list = *Probe().LstSrc();
  int others = 0;
  for (int column = 1; column < list.header()->count(); ++column)
    others += list.header()->sectionSize(column);
  EXPECT_EQ(list.header()->sectionSize(0), list.viewport()->width() - others);
}

// Rows a view shows whole, counted by the height of its first row.
int VisibleRows(const QTreeView& view) {
  const int row = view.visualRect(view.model()->index(0, 0, view.rootIndex())).height();
  return row > 0 ? view.viewport()->height() / row : 0;
}

TEST_F(LayoutTest, AtTheDefaultSizeTheTreesShowADozenFolders) {
  Open();
  for (TShellTree* tree : {Probe().TreeSrc(), Probe().TreeDst()}) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleRows(*tree) > 0; }));
    EXPECT_GE(VisibleRows(*tree), 12) << tree->objectName().toStdString();
  }
  WriteFile(temp_ / "Urlaub.avi", "x");
  for (TShellList* list : {Probe().LstSrc(), Probe().LstDst()}) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleRows(*list) > 0; }));
    EXPECT_GE(VisibleRows(*list), 6) << list->objectName().toStdString();
  }

  // Pane sizes the user saved are his: the window is not grown for rows.
  const QSize grown = window_->size();
  window_.reset();
  window_ = std::make_unique<TFrmMain>(&env_);
  window_->SetResponder(&ui_);
  const std::string ini = temp_ / "kardomel.ini";
  window_->FormCreate(ini);
  window_->resize(grown);
  Open();
  auto* split = window_->findChild<QSplitter*>(QStringLiteral("SplitSource"));
  split->setSizes({100, split->height() - split->handleWidth() - 100});
  const QList<int> saved = split->sizes();
  window_->SaveSettings();
  window_.reset();
  window_ = std::make_unique<TFrmMain>(&env_);
  window_->SetResponder(&ui_);
  window_->FormCreate(ini);
  Open();
  split = window_->findChild<QSplitter*>(QStringLiteral("SplitSource"));
  EXPECT_EQ(window_->size(), grown);
  EXPECT_EQ(split->sizes(), saved);
}

}  // namespace
}  // namespace kardomel::testing
