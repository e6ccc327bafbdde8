// SPDX-License-Identifier: GPL-3.0-or-later
// Before the first byte of a split: a fixed disk that cannot take the whole
// set is named with both figures, and another folder may be chosen.
// Removable media keep the disk change that the split itself offers.
#include <QLocale>

#include "app/gui/frm_main.h"
#include "support/path_names.h"
#include "ui/qt_text.h"

namespace kardomel {

namespace {

std::string SizeText(int64_t bytes) { return ToStdString(QLocale().formattedDataSize(bytes, 1)); }

}  // namespace

bool TFrmMain::EnoughSpaceBeforeSplit(TSplitInput& input) {
  for (;;) {
    const std::string folder =
        input.SameDir ? ExtractFilePath(input.SourcePath) : AddBackslash(input.DestFolder);
    if (folder.empty() || FEnv->IsRemovable(folder)) return true;
    const int64_t free = FEnv->FreeSpace(folder);
    // The parts together are as large as the source; a space that cannot be
    // measured is left to the split.
    if (free < 0 || free >= FSrcSize) return true;
    const std::string text = "Die Teildateien brauchen " + SizeText(FSrcSize) + ", im Ordner " +
                             folder + " sind nur " + SizeText(free) +
                             " frei.\rSoll ein anderer Ordner gewählt werden?";
    if (Questions().ShowMessageDialog("Nicht genug Speicherplatz.", text, TMsgKind::Warning,
                                      mbYes | mbCancel) != mrYes)
      return false;
    std::string chosen;
    if (!Questions().BrowseFolder(folder, chosen)) return false;
    input.SameDir = false;
    input.DestFolder = chosen;
  }
}

}  // namespace kardomel
