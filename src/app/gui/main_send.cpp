// SPDX-License-Identifier: GPL-3.0-or-later
// Split-and-send and the desktop integration from the window: the same
// split input as "&Splitten", handed to the mail step instead; the options
// dialog's shell link applied through the window's launcher.
#include <QCoreApplication>

#include "app/gui/command_runner.h"
#include "app/gui/frm_main.h"
#include "delivery/desktop/shell_integration.h"
#include "delivery/mail/send.h"
#include "delivery/mail/send_folder.h"
#include "ui/qt_text.h"

namespace kardomel {

bool TFrmMain::ExecuteSend(const TSplitInput& input) {
  // The parts lie in the send folder: the destination tree stays.
  return FRunner->Run(QStringLiteral("Teilen und Versenden…"), [&] {
    const TSendResult result = RunSend({input, {}}, *FEnv, Questions(), *FLauncher);
    ShowSendStopped(result);
    return TCommandOutcome{result.Outcome, result.Focus};
  });
}

void TFrmMain::RemoveStaleSendFolders() {
  // The mail clients of earlier sends have long read their attachments.
  kardomel::RemoveStaleSendFolders(*FEnv);
}

void TFrmMain::ApplyShellIntegration(bool on) {
  // Optional: a step that fails ends the integration silently.
  kardomel::ApplyShellIntegration(on, ToStdString(QCoreApplication::applicationFilePath()),
                                  *FLauncher);
}

}  // namespace kardomel
