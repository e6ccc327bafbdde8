// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/update/update_dlg.h"

#include <QUrl>

#include "dialogs/update/frm_update.h"
#include "support/maker.h"
#include "ui/desktop_launcher.h"

namespace kardomel {

// The path is appended with its own leading slash to kMakerWebAddress as it stands.
QString DefaultPadFileURL() { return QString::fromUtf8(kMakerWebAddress) + "/pad/kdm.xml"; }

bool TUpdateDlg::Execute(QWidget* parent) {
  TFrmUpdate form(parent);
  form.FPadFileURL = PadFileURL;
  // Only QDialog::Accepted counts; a dialog rejected or closed in any other way yields false.
  return form.exec() == QDialog::Accepted;
}

bool RunUpdateCheck(TUpdateDlg& dlg, QWidget* parent, TLauncher& opener,
                    const std::function<void(const QUrl&)>& notOpened) {
  if (!dlg.Execute(parent)) return false;
  const QUrl address(QString::fromUtf8(kMakerWebAddress));
  // NotOpened may be empty and is then skipped; the result is still true because the dialog was
  // accepted.
  if (!OpenUrl(opener, address) && notOpened) notOpened(address);
  return true;
}

}  // namespace kardomel
