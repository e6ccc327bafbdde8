#include "x_window.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kardomel::testing {

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
  std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> reply(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr), &free);
  if (!reply) return {};
  return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit items of Property on Window, empty when it is not set.
std::vector<uint32_t> Property(xcb_window_t window, const char* property) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, Atom(connection, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &free);
  if (!reply || reply->format != 32) return {};
  const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t RootWindow() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return XCB_WINDOW_NONE;
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

bool WaitForWindowManager(int timeoutMs) {
  if (Connection() == nullptr) return false;
  QElapsedTimer clock;
  clock.start();
  if (!QTest::qWaitFor([] { return !Property(RootWindow(), "_NET_SUPPORTING_WM_CHECK").empty(); }, timeoutMs))
    return false;
  // Announced is not yet managing: a window mapped in between stays
  // unframed. A probe window shows when the frames come.
  while (clock.elapsed() < timeoutMs) {
    QWidget probe;
    probe.resize(100, 100);
    probe.show();
    if (QTest::qWaitForWindowExposed(&probe, 1000) &&
        QTest::qWaitFor([&probe] { return probe.frameGeometry() != probe.geometry(); }, 1000))
      return true;
  }
  return false;
}

QStringList AllowedActions(const QWidget& window) {
  QStringList names;
  for (uint32_t atom : Property(static_cast<xcb_window_t>(window.winId()), "_NET_WM_ALLOWED_ACTIONS"))
    names << AtomName(Connection(), atom);
  return names;
}

std::optional<std::vector<uint32_t>> MotifHints(const QWidget& window) {
  std::vector<uint32_t> hints = Property(static_cast<xcb_window_t>(window.winId()), "_MOTIF_WM_HINTS");
  if (hints.size() < 5) return std::nullopt;
  hints.resize(5);
  return hints;
}

bool WaitFramed(QWidget& window, int timeoutMs) {
  if (!QTest::qWaitForWindowExposed(&window, timeoutMs)) return false;
  if (!QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); }, timeoutMs)) return false;
  // The window manager's last configure may still be on its way.
  QRect frame = window.frameGeometry();
  QElapsedTimer steady;
  steady.start();
  while (steady.elapsed() < 300) {
    QTest::qWait(50);
    if (window.frameGeometry() != frame) {
      frame = window.frameGeometry();
      steady.restart();
    }
  }
  return true;
}

}  // namespace kardomel::testing
