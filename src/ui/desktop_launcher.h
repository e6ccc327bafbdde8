// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher of the window: programs start as the command-line tool starts
// them, addresses open through the desktop (the browser for a web address,
// the mail program for "mailto:", the viewer for a local document). The
// windows take a TLauncher, so that a test records what would open instead
// of starting programs.
#pragma once

#include "delivery/launcher.h"

class QUrl;

namespace kardomel {

class TDesktopLauncher : public TPosixLauncher {
 public:
  // False when the desktop has no program for the address (no browser, no
  // mail program); whether the program it started shows it is not known.
  bool OpenUrl(const std::string& url) override;
};

// The desktop's own launcher; it lives as long as the program.
TLauncher& DesktopLauncher();

// Hands Url to Launcher in its encoded form. False when nothing took it (no
// browser or mail program is set up).
bool OpenUrl(TLauncher& launcher, const QUrl& url);

}  // namespace kardomel
