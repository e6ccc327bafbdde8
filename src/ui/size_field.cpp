// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/size_field.h"

#include <QComboBox>

namespace kardomel {

void LearnListEntry(QComboBox& box, const QString& key, const QString& text) {
  for (int i = 0; i < box.count(); ++i)
    if (box.itemText(i).compare(key, Qt::CaseInsensitive) == 0) return;
  const QString keep = box.currentText();  // inserting must not change what is typed
  box.insertItem(0, text);
  box.setEditText(keep);
}

}  // namespace kardomel
