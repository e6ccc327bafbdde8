// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_launcher.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace kardomel {

bool TDesktopLauncher::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

TLauncher& DesktopLauncher() {
  // Built on the first call; every later call returns that same object.
  static TDesktopLauncher launcher;
  return launcher;
}

bool OpenUrl(TLauncher& launcher, const QUrl& url) {
  // FullyEncoded: characters such as spaces come out as percent escapes.
  return launcher.OpenUrl(url.toString(QUrl::FullyEncoded).toStdString());
}

}  // namespace kardomel
