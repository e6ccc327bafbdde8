// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/windows_version.h"

#include "support/maker.h"

namespace kardomel {

bool CheckWindowsVersion(uint32_t major, uint32_t minor, uint32_t maxMajor, uint32_t maxMinor) {
  // Example: with the maximum 6.0, version 5.9 passes on 6 > 5 alone; the minor numbers are
  // compared only when the majors are equal.
  return maxMajor > major || (maxMajor == major && maxMinor >= minor);
}

std::string WindowsVersionMessage() {
  // The first literal is made a std::string so that + appends kMakerWebAddress and the closing
  // text.
  return std::string(
             "Diese Programmversion ist nicht für den Betrieb unter dem von Ihnen eingesetzten "
             "Betriebssystem geeignet.\r\rBitte wenden Sie sich an den Hersteller, um eine "
             "aktualisierte Programmversion zu beziehen.\r\rMöchten Sie nun die Homepage des "
             "Herstellers (") +
         kMakerWebAddress + ") aufrufen, um nach einer neuen Version zu suchen?";
}

}  // namespace kardomel
