// SPDX-License-Identifier: GPL-3.0-or-later
// What the X server and its window manager say about a window, read through
// the connection Qt's xcb platform holds.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace kardomel::testing {

// True once a window manager has announced itself on the root window
// (_NET_SUPPORTING_WM_CHECK) and frames new windows; waits at most TimeoutMs.
bool WaitForWindowManager(int timeoutMs);

// The names of the actions the window manager allows on Window's X window
// (_NET_WM_ALLOWED_ACTIONS), such as "_NET_WM_ACTION_MAXIMIZE_VERT".
QStringList AllowedActions(const QWidget& window);

// The five numbers of Window's _MOTIF_WM_HINTS (flags, functions,
// decorations, input mode, status); nullopt when the window has none.
std::optional<std::vector<uint32_t>> MotifHints(const QWidget& window);

// The frame round Window on the screen, as the X server and the window
// manager tell it (_NET_FRAME_EXTENTS round the client's place on the root
// window), not as Qt has cached it. Waits until the window manager has
// framed Window and the frame has settled; nullopt after TimeoutMs.
std::optional<QRect> WaitFramed(QWidget& window, int timeoutMs = 5000);

// The frame's widths round Window's client area (_NET_FRAME_EXTENTS), in the
// X server's pixels; nullopt before the window manager has framed it.
std::optional<QMargins> FrameExtents(const QWidget& window);

// The whole X screen, in its own pixels.
QRect XScreenRect();

}  // namespace kardomel::testing
