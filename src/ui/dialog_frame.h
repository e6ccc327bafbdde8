// SPDX-License-Identifier: GPL-3.0-or-later
// The window frame of the program's dialogs: which title-bar buttons they ask
// the window manager for, and how big that frame is before the window
// manager has drawn it.
#pragma once

#include <QMargins>
#include <Qt>

class QWidget;

namespace kardomel {

enum class TDialogFrame {
  Fixed,      // a dialog of one size: close button only
  Resizable,  // a dialog with a list or tree to grow: close and maximise
};

// Window flags for a modal dialog of Frame. Without them a window manager
// adds its default minimise button, and a minimised modal dialog leaves the
// main window blocked with nothing on screen to say why. A window manager
// that keeps its buttons by policy (Openbox) still refuses to maximise or
// resize a window whose size is fixed.
Qt::WindowFlags ModalDialogFlags(TDialogFrame frame);

// The frame round Window's client area: its own once the window manager has
// framed it; before that the title bar and borders of the window it belongs
// to, which a window manager decorates alike; no frame when neither is known.
QMargins EstimatedFrameMargins(const QWidget& window);

}  // namespace kardomel
