// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped onto the window from a file manager: the source pane goes to
// their folder and selects them; nothing is accepted while a command runs.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "app/gui/shell_view.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class DropTest : public TWindowTest {
 protected:
  // The drag of Urls entering the window, and whether the window takes it.
  bool DragEnter(const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
    // Events start out accepted, so the event is ignored first; isAccepted() then reports only
    // what the window itself decided.
    enter.ignore();
    QApplication::sendEvent(window_.get(), &enter);
    // action_ keeps the action the window chose, which is IgnoreAction when the drag is refused.
    action_ = enter.dropAction();
    return enter.isAccepted();
  }
  // Drags Urls in and drops them; true when the window took the drop.
  bool Drop(const QList<QUrl>& urls) {
    // A refused drag-enter never leads to a drop, just as in a real drag, so the drop is only sent
    // after the window took the enter.
    if (!DragEnter(urls)) return false;
    // The enter's mime data went out of scope with DragEnter, so the same Urls are packed again
    // for the drop.
    QMimeData data;
    data.setUrls(urls);
    // Copy and move are both offered, so the tests can check which of the two the window picks.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(window_.get(), &drop);
    action_ = drop.dropAction();
    return drop.isAccepted();
  }
  QUrl Local(const std::string& path) const {
    return QUrl::fromLocalFile(QString::fromStdString(path));
  }
  // The names selected in the source list, in the order shown.
  std::vector<std::string> SelectedNames() const {
    std::vector<std::string> names;
    for (const std::string& path : Probe().LstSrc()->SelectedPaths())
      names.push_back(path.substr(path.rfind('/') + 1));
    return names;
  }
  // Overwritten by each DragEnter and Drop, so it always holds the last event's result.
  Qt::DropAction action_ = Qt::IgnoreAction;
};

TEST_F(DropTest, DroppedEntriesAreSelectedInTheirFolder) {
  for (const char* folder : {"a", "b", "a/Ordner", "leer"})
    ASSERT_EQ(Shell("mkdir " + Quote(temp_ / folder)), 0);
  for (const char* file : {"a/eins.bin", "a/zwei.bin", "a/drei.bin", "b/vier.bin"})
    WriteFile(temp_ / file, "x");
  // Dropped paths and the expected folder are relative to temp_; selected lists the names expected
  // in the source list and current the name of its current item, "" when there is none.
  const struct {
    const char* what;
    std::vector<const char*> dropped;
    const char* folder;
    std::vector<std::string> selected;
    const char* current;
  } kCases[] = {
      {"one file", {"a/zwei.bin"}, "a", {"zwei.bin"}, "zwei.bin"},
      {"several files of one folder",
       {"a/zwei.bin", "a/eins.bin"},
       "a",
       {"eins.bin", "zwei.bin"},
       "zwei.bin"},
      {"files of two folders: the first file's folder",
       {"b/vier.bin", "a/eins.bin", "a/drei.bin"},
       "b",
       {"vier.bin"},
       "vier.bin"},
      {"a folder and a file beside it",
       {"a/Ordner", "a/drei.bin"},
       "a",
       {"Ordner", "drei.bin"},
       "drei.bin"},
      {"a folder alone opens it", {"leer", "b"}, "leer", {}, ""},
  };
  Open();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts in temp_ itself, so the move to the dropped entries' folder is seen even
    // when two cases use the same folder.
    Probe().TreeSrc()->SetSelectedPathName(temp_.Path());
    Settle();
    QList<QUrl> urls;
    for (const char* path : c.dropped) urls << Local(temp_ / path);
    ASSERT_TRUE(Drop(urls));
    EXPECT_EQ(action_, Qt::CopyAction) << "a move would let the file manager delete the files";
    const std::string folder = temp_ / c.folder;
    // The list fills after the folder changes, so the test waits until both the folder and the
    // number of selected names match before comparing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Probe().TreeSrc()->SelectedPathName() == folder &&
                 SelectedNames().size() == c.selected.size();
        },
        5000));
    std::vector<std::string> expected = c.selected;
    std::vector<std::string> selected = SelectedNames();
    // Both sides are sorted, so only which names are selected counts, not their order; which item
    // is current is checked separately.
    std::sort(expected.begin(), expected.end());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, expected);
    const std::optional<TShListData> item = Probe().LstSrc()->SelectedItem();
    // With no current item the empty string is compared, which matches the case of a folder
    // dropped alone.
    EXPECT_EQ(item ? item->FileName : "", c.current);
  }
  // A single file is evaluated at once: the window is in split mode.
  ASSERT_TRUE(Drop({Local(temp_ / "b/vier.bin")}));
  // This wait counts only the selection, because the source pane is already in folder b from the
  // last case.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedNames().size() == 1; }, 5000));
  Settle();
  EXPECT_TRUE(Probe().ActSplit()->isEnabled());
}

TEST_F(DropTest, WhatCannotBeSelectedIsRefused) {
  WriteFile(temp_ / "eins.bin", "x");
  Open();
  EXPECT_FALSE(DragEnter({QUrl("https://example.org/eins.bin")})) << "no local file";
  EXPECT_FALSE(DragEnter({Local(temp_ / "fehlt.bin")})) << "a file that is gone";
  EXPECT_FALSE(DragEnter({Local(temp_ / "eins.bin")}, Qt::MoveAction)) << "a move only";
  EXPECT_TRUE(DragEnter({Local(temp_ / "eins.bin")}, Qt::MoveAction | Qt::LinkAction));
  EXPECT_EQ(action_, Qt::LinkAction);
}

TEST_F(DropTest, NothingIsTakenWhileACommandRuns) {
  WriteFile(temp_ / "gross.bin", PatternBytes(100000));
  ASSERT_EQ(Shell("mkdir " + Quote(temp_ / "anders")), 0);
  WriteFile(temp_ / "anders/klein.bin", "x");
  Open();
  Select({"gross.bin"});
  TypeSize("10000");
  bool triedWhileBusy = false;
  ui_.OnProgress([&](const TProgress&) {
    if (triedWhileBusy) return;
    triedWhileBusy = true;
    EXPECT_FALSE(Drop({Local(temp_ / "anders/klein.bin")}));
  });
  Probe().ActSplit()->trigger();
  EXPECT_TRUE(triedWhileBusy);
  Settle();
  EXPECT_EQ(Probe().TreeSrc()->SelectedPathName() + "/", temp_.Path());
}

}  // namespace
}  // namespace kardomel::testing
