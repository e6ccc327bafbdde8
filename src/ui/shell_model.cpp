// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell_model.h"

#include <QDateTime>
#include <QLocale>

#include "ui/size_text.h"

namespace kardomel {

TShellFileModel::TShellFileModel(QObject* parent) : QFileSystemModel(parent) {
  setReadOnly(true);
  // Leaves out the "." and ".." rows; hidden and system entries are listed too.
  setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QVariant TShellFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    switch (section) {
      case 0:
        return QStringLiteral("Name");
      case 1:
        return QStringLiteral("Größe");
      case 2:
        return QStringLiteral("Typ");
      case 3:
        return QStringLiteral("Geändert am");
      default:
        break;
    }
  }
  // Other sections, other roles and vertical headers keep the base class's values.
  return QFileSystemModel::headerData(section, orientation, role);
}

QVariant TShellFileModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DisplayRole && index.isValid()) {
    // A default-constructed QLocale is the one set by QLocale::setDefault, so it is German once
    // UseGermanThroughout has run.
    const QLocale locale;
    // Folders keep the base class's size text; a file's size is rounded, for example 1536 bytes
    // shows as "1,5 KiB" in German, with the exact count as the tool tip below.
    if (index.column() == 1 && !isDir(index)) return HumanSize(size(index));
    if (index.column() == 3) return locale.toString(lastModified(index), QLocale::ShortFormat);
  }
  if (role == Qt::ToolTipRole && index.isValid() && index.column() == 1 && !isDir(index))
    return ByteCountText(size(index));
  return QFileSystemModel::data(index, role);
}

}  // namespace kardomel
