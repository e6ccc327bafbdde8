// SPDX-License-Identifier: GPL-3.0-or-later
// A piece shared by the program's two size fields (the main window's and the
// options dialog's): the learning drop-down list.
#pragma once

#include <QString>

class QComboBox;

namespace kardomel {

// Inserts Text at the top of Box's list unless an entry equals Key (ignoring
// letter case, as the list's own search does). The edit text stays as it is.
void LearnListEntry(QComboBox& box, const QString& key, const QString& text);

}  // namespace kardomel
