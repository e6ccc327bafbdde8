// SPDX-License-Identifier: GPL-3.0-or-later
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

// Null when Qt runs on a platform other than xcb, such as offscreen, so every helper below then
// reports nothing instead of asking X.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Interns Name with only_if_exists 0, so the server creates an unknown atom; a failed reply yields
// XCB_ATOM_NONE. Replies are malloc'd by xcb, hence free as the deleter.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
  std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> reply(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr), &free);
  // An empty name when the server gives no reply for Atom.
  if (!reply) return {};
  return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                             xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit items of Property on Window, empty when it is not set.
std::vector<uint32_t> Property(xcb_window_t window, const char* property) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  // Reads up to 1024 32-bit units from offset 0, of any type; longer values come back cut to that
  // length.
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, window, Atom(connection, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &free);
  // Only format-32 values are read; 8- and 16-bit properties count as unset.
  if (!reply || reply->format != 32) return {};
  const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, hence the division by 4.
  return std::vector<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t RootWindow() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return XCB_WINDOW_NONE;
  // Takes the root of the first screen in the setup.
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::optional<QRect> FrameOnScreen(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::optional<QMargins> extents = FrameExtents(window);
  // No extents means the window manager has not framed the window yet, which is what the waits
  // poll on.
  if (connection == nullptr || !extents) return std::nullopt;
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &free);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> place(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, id, RootWindow(), 0, 0), nullptr),
      &free);
  if (!geometry || !place) return std::nullopt;
  // Grows the client rectangle by the extents: a 700x560 client at 100,80 with left 2, right 2,
  // top 30 and bottom 2 gives 704x592 at 98,50.
  return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) + *extents;
}

}  // namespace

std::optional<QMargins> FrameExtents(const QWidget& window) {
  const std::vector<uint32_t> extents = Property(static_cast<xcb_window_t>(window.winId()),
                                                 "_NET_FRAME_EXTENTS");  // left, right, top, bottom
  if (extents.size() < 4) return std::nullopt;
  // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
  // hence indices 0, 2, 1, 3.
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                  static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

QRect XScreenRect() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

bool WaitForWindowManager(int timeoutMs) {
  if (Connection() == nullptr) return false;
  QElapsedTimer clock;
  clock.start();
  // The announcement wait uses part of the same budget that the probe loop below checks against
  // clock.
  if (!QTest::qWaitFor([] { return !Property(RootWindow(), "_NET_SUPPORTING_WM_CHECK").empty(); },
                       timeoutMs))
    return false;
  // Announced is not yet managing: a window mapped in between stays
  // unframed. A probe window shows when the frames come.
  while (clock.elapsed() < timeoutMs) {
    // A fresh probe each round, destroyed at the end of the body, so a window mapped before
    // framing began is not reused; one round can take up to 2 s.
    QWidget probe;
    probe.resize(100, 100);
    probe.show();
    if (QTest::qWaitForWindowExposed(&probe, 1000) &&
        QTest::qWaitFor([&probe] { return FrameOnScreen(probe).has_value(); }, 1000))
      return true;
  }
  return false;
}

QStringList AllowedActions(const QWidget& window) {
  QStringList names;
  for (uint32_t atom :
       Property(static_cast<xcb_window_t>(window.winId()), "_NET_WM_ALLOWED_ACTIONS"))
    names << AtomName(Connection(), atom);
  return names;
}

std::optional<std::vector<uint32_t>> MotifHints(const QWidget& window) {
  std::vector<uint32_t> hints =
      Property(static_cast<xcb_window_t>(window.winId()), "_MOTIF_WM_HINTS");
  // Fewer than five items gives nullopt; extra items are dropped so callers index only 0 to 4.
  if (hints.size() < 5) return std::nullopt;
  hints.resize(5);
  return hints;
}

std::optional<QRect> WaitFramed(QWidget& window, int timeoutMs) {
  if (!QTest::qWaitForWindowExposed(&window, timeoutMs)) return std::nullopt;
  if (!QTest::qWaitFor([&window] { return FrameOnScreen(window).has_value(); }, timeoutMs))
    return std::nullopt;
  // The window manager's last configure may still be on its way.
  std::optional<QRect> frame = FrameOnScreen(window);
  QElapsedTimer steady;
  steady.start();
  // Returns once the frame has stayed the same for 300 ms; each change restarts that clock.
  while (steady.elapsed() < 300) {
    QTest::qWait(50);
    const std::optional<QRect> now = FrameOnScreen(window);
    if (now != frame) {
      frame = now;
      steady.restart();
    }
  }
  // Can be nullopt if the frame disappeared during the settling wait.
  return frame;
}

}  // namespace kardomel::testing
