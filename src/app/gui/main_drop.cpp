// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged from a file manager onto the window select them in the
// source pane, as a file handed over at start does: the source tree goes to
// their folder and the list selects them. What is to be done with them stays
// the user's choice; nothing is copied or moved. A drop onto the destination
// tree is that tree's own (it copies the files into the folder under it).
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "support/path_names.h"
#include "ui/qt_text.h"

namespace kardomel {

namespace {

// What a drop selects: the entries of one folder. No names: the folder is
// only opened.
struct TDropTarget {
  std::string Folder;
  std::vector<std::string> Names;
};

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::vector<std::string> LocalPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(WithoutTrailingSlash(ToStdString(url.toLocalFile())));
  }
  return paths;
}

std::string FolderOf(const std::string& path) {
  return WithoutTrailingSlash(ExtractFilePath(path));
}

// The first dropped entry that is no folder decides the folder; every
// dropped entry in that folder is selected, as the file manager had them
// selected. Entries of other folders cannot be selected beside them and are
// passed over. Folders alone: the first one is opened.
std::optional<TDropTarget> DropTarget(TEnv& env, const std::vector<std::string>& paths) {
  std::optional<std::string> firstFile;
  std::optional<std::string> firstFolder;
  for (const std::string& path : paths) {
    if (!env.EntryExists(path)) continue;
    if (env.IsFolder(path)) {
      if (!firstFolder) firstFolder = path;
    } else if (!firstFile) {
      firstFile = path;
    }
  }
  if (!firstFile) {
    if (!firstFolder) return std::nullopt;
    return TDropTarget{*firstFolder, {}};
  }
  TDropTarget target{FolderOf(*firstFile), {ExtractFileName(*firstFile)}};
  for (const std::string& path : paths) {
    if (path != *firstFile && FolderOf(path) == target.Folder && env.EntryExists(path))
      target.Names.push_back(ExtractFileName(path));
  }
  return target;
}

// The drop copies nothing, but a file manager told of a move would delete
// the files: it is taken as a copy, or as a link where only that is offered.
bool AcceptWithoutMove(QDropEvent& event) {
  if (event.possibleActions() & Qt::CopyAction)
    event.setDropAction(Qt::CopyAction);
  else if (event.possibleActions() & Qt::LinkAction)
    event.setDropAction(Qt::LinkAction);
  else
    return false;
  event.accept();
  return true;
}

}  // namespace

void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
  event->ignore();
  if (FBusy || !DropTarget(*FEnv, LocalPaths(event->mimeData()))) return;
  AcceptWithoutMove(*event);
}

void TFrmMain::dragMoveEvent(QDragMoveEvent* event) {
  event->ignore();
  if (!FBusy) AcceptWithoutMove(*event);
}

void TFrmMain::dropEvent(QDropEvent* event) {
  event->ignore();
  if (FBusy) return;
  const std::optional<TDropTarget> target = DropTarget(*FEnv, LocalPaths(event->mimeData()));
  if (!target || !AcceptWithoutMove(*event)) return;
  // Selected once the drop is over: the list may still have to read the
  // folder, and the file manager waits for the drop's answer until then.
  QTimer::singleShot(
      0, this, [this, target = *target] { SelectDroppedEntries(target.Folder, target.Names); });
}

void TFrmMain::SelectDroppedEntries(const std::string& folder,
                                    const std::vector<std::string>& names) {
  if (FBusy) return;
  Guarded([&] {
    if (names.empty()) {
      TreeSrc->SetSelectedPathName(folder);
      return;
    }
    if (!SelectInSourcePane(folder, names)) return;
    activateWindow();
    FocusAfterSelection();
  });
}

}  // namespace kardomel
