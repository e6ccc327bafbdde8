// SPDX-License-Identifier: GPL-3.0-or-later
// The panes' default heights: each folder tree shows a dozen folders and
// each file list some files at the window's default size, whatever the font,
// so that a folder can be picked without scrolling at every step. A first
// start grows the window for that (the screen still caps it); sizes the user
// saved are left as they are.
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWindow>
#include <algorithm>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"

namespace kardomel {

namespace {

constexpr int kTreeRows = 12;
constexpr int kListRows = 8;

// The height of one row of View: a line of its font beside a small icon.
int RowHeight(const QTreeView& view) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  option.text = QStringLiteral("Ág");
  const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
  option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
  return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).height();
}

// The heights of the tree and the list for their default rows.
std::pair<int, int> WantedPanes(const TShellTree& tree, const TShellList& list) {
  const int treeHeight = kTreeRows * RowHeight(tree) + 2 * tree.frameWidth();
  const int listHeight =
      kListRows * RowHeight(list) + list.header()->sizeHint().height() + 2 * list.frameWidth();
  return {treeHeight, listHeight};
}

// Gives Split's tree its default rows and the list the rest; where there is
// not room for both, each gets its share.
void SplitForRows(QSplitter& split, std::pair<int, int> wanted) {
  const int total = split.height() - split.handleWidth();
  if (total <= 0) return;
  const auto [tree, list] = wanted;
  const int treeHeight = total >= tree + list ? tree : total * tree / (tree + list);
  split.setSizes({treeHeight, total - treeHeight});
}

}  // namespace

void TFrmMain::GrowForPaneRows() {
  if (isMaximized() || isFullScreen()) return;
  const auto [srcTree, srcList] = WantedPanes(*TreeSrc, *LstSrc);
  const auto [dstTree, dstList] = WantedPanes(*TreeDst, *LstDst);
  const int missing =
      std::max(srcTree + srcList + SplitSource->handleWidth() - SplitSource->height(),
               dstTree + dstList + SplitDest->handleWidth() - SplitDest->height());
  // Only as far as the work area reaches below the window, with room for
  // a title bar the window manager has yet to add: a window that no longer
  // fits would be moved and could lose its frame's place.
  const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8;
  const int room = shown == nullptr
                       ? 0
                       : shown->availableGeometry().bottom() - frameGeometry().bottom() - titleBar;
  const int grow = std::min(missing, room);
  if (grow <= 0) return;
  resize(width(), height() + grow);
  // The resize of a window not yet framed would make the position it was
  // given its inner corner's, and its title bar would lie above the screen:
  // the position goes back to being the frame's.
  if (QWindow* handle = windowHandle()) handle->setFramePosition(pos());
}

void TFrmMain::SplitPanesForRows() {
  SplitForRows(*SplitSource, WantedPanes(*TreeSrc, *LstSrc));
  SplitForRows(*SplitDest, WantedPanes(*TreeDst, *LstDst));
}

}  // namespace kardomel
