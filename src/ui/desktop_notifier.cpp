// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace kardomel {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
// As the desktop file names the program and its icon.
const char* const kDesktopEntry = "io.github.kardomel.Kardomel";
const char* const kIconName = "kardomel";
// The service's default time on screen.
constexpr int kDefaultTimeout = -1;

void SendNotify(QDBusConnection bus, const QString& summary, const QString& body) {
  QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
  notify << QStringLiteral("Kardomel") << 0u << QString::fromLatin1(kIconName) << summary << body
         << QStringList() << hints << kDefaultTimeout;
  // The notification's id is of no use: nothing replaces or closes it.
  bus.send(notify);
}

}  // namespace

void NotifyDesktop(const QString& summary, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // A service that reads markup in the body would take a "&" or "<" of a
  // file name for markup; one that does not would show the escapes. Which
  // one answers is asked first, without waiting: a service that hangs
  // keeps nothing but this call waiting, and a missing one ends it with an
  // error.
  const QDBusMessage ask =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [bus, summary, body](QDBusPendingCallWatcher* call) {
                     call->deleteLater();
                     const QDBusPendingReply<QStringList> capabilities = *call;
                     if (capabilities.isError()) return;
                     const bool markup =
                         capabilities.value().contains(QStringLiteral("body-markup"));
                     SendNotify(bus, summary, markup ? body.toHtmlEscaped() : body);
                   });
}

}  // namespace kardomel
