// SPDX-License-Identifier: GPL-3.0-or-later
// What the window-manager tests share with their main.
#pragma once

#include <QString>

#include "x_window.h"

namespace kardomel::testing {

// Why the tests cannot run here (no X screen, no window manager); empty
// when they can.
QString& NoWindowManagerReason();

}  // namespace kardomel::testing
