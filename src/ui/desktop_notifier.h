// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's notifications (org.freedesktop.Notifications on the session
// bus): a short note the desktop shows wherever the user is working, for a
// command that ended while its window was behind another.
#pragma once

#include <QString>

namespace kardomel {

// Shows Summary and Body (plain text, "\n" between lines) as a notification
// of Kardomel with the program's icon. Asynchronous: it returns at once and
// never waits for the service; without a session bus or a notification
// service nothing happens and nothing is said.
void NotifyDesktop(const QString& summary, const QString& body);

}  // namespace kardomel
