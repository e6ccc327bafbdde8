// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/help_manual.h"

#include <QFileInfo>

#include "ui/qt_text.h"

namespace kardomel {

// The folder is expected to end in '/', so plain concatenation gives "/opt/k/bin/kardomel.html"
// for "/opt/k/bin/".
std::string ManualBesideProgram(const std::string& programFolder) {
  return programFolder + kManualName;
}

std::string ManualInstalled(const std::string& programFolder) {
  // The share folder is taken relative to the program's folder, so "/opt/k/bin/" looks under
  // "/opt/k/bin/../share/kardomel/", beside bin/.
  return ToStdString(
             QFileInfo(ToQString(programFolder + "../share/kardomel/")).absoluteFilePath()) +
         "/" + kManualName;
}

std::string FindManual(const std::string& programFolder) {
  // The place beside the program is tried first, so a build tree's manual wins over an installed
  // one; a folder with the manual's name does not count.
  for (const std::string& place :
       {ManualBesideProgram(programFolder), ManualInstalled(programFolder)})
    if (QFileInfo(ToQString(place)).isFile()) return place;
  return {};
}

const char* ManualSection(int tag) {
  // Any other tag, negative ones included, opens the main window's section.
  switch (tag) {
    case 1:
      return "neu";  // "What's new?"
    case 2:
      return "lizenz";  // "&Lizenzvertrag..."
    default:
      return "fenster";  // the main window
  }
}

}  // namespace kardomel
