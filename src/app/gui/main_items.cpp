// SPDX-License-Identifier: GPL-3.0-or-later
// Several selected items: they are packed into one archive before the
// split, so the source labels name them all with their total size, and no
// part count is shown before the archive exists.
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "ui/qt_text.h"
#include "ui/size_text.h"

namespace kardomel {

namespace {

// How many entries of the selected folders are counted at the most, so that
// a selected home folder does not stall the window.
constexpr int kMaxCountedEntries = 20000;

// The bytes of the files among Paths and below the folders among them; Whole
// turns false when the count stopped early.
int64_t TotalSize(const std::vector<std::string>& paths, bool& whole) {
  int64_t total = 0;
  int entries = 0;
  whole = true;
  for (const std::string& path : paths) {
    const QFileInfo item(ToQString(path));
    if (!item.isDir() || item.isSymLink()) {
      total += item.size();
      continue;
    }
    QDirIterator below(item.filePath(), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
      if (++entries > kMaxCountedEntries) {
        whole = false;
        return total;
      }
      below.next();
      total += below.fileInfo().size();
    }
  }
  return total;
}

}  // namespace

void TFrmMain::ShowSeveralItems() {
  const std::vector<std::string> paths = LstSrc->SelectedPaths();
  bool whole = true;
  const int64_t total = TotalSize(paths, whole);
  const QString size = HumanSize(total);
  LblFileName->setText(QStringLiteral("%1 Objekte, %2%3")
                           .arg(paths.size())
                           .arg(whole ? QString() : QStringLiteral("mehr als "), size));
  LblSrcSize->setText(HumanSize(total));
  LblSrcSize->setToolTip(ByteCountText(total));
  LblSrcCount->clear();
  // The archive's size decides the count when it has been packed.
  CbxDstCount->setEditText(QString());
}

}  // namespace kardomel
