#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on its own virtual X screen under Openbox, as a user's
# desktop frames the windows: "$@" is the program and its arguments. Without
# Xvfb or Openbox the program still runs, told why, and skips its tests.
#   run_with_window_manager.sh [--screen WIDTHxHEIGHT] PROGRAM [ARGUMENT...]
# The screen is 1280x800 unless --screen names another size.
set -u
screen=1280x800
if [[ "${1:-}" == --screen ]]; then
  screen="$2"
  shift 2
fi
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  KARDOMEL_NO_WINDOW_MANAGER="Xvfb or openbox is not installed" exec "$@"
fi
work="$(mktemp -d)"
cleanup() {
  [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
  [[ -n "${server:-}" ]] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number once it takes connections.
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  cat "$work/xvfb.log" >&2
  KARDOMEL_NO_WINDOW_MANAGER="Xvfb did not start" "$@"
  exit
fi
export DISPLAY=":$(head -n1 "$work/display")"
# The program waits until the window manager has announced itself.
HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
QT_QPA_PLATFORM=xcb "$@"
status=$?
exit "$status"
