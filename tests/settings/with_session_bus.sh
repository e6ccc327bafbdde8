#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a private session bus, in a home of its own: with
# "keyring" first, an unlocked GNOME keyring serves secrets on that bus and
# KARDOMEL_TEST_KEYRING=1 tells the tests; with "none", no secret service
# answers.
mode=$1
shift
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  if [ "$0" = keyring ]; then
    printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    export KARDOMEL_TEST_KEYRING=1
  fi
  "$@"' "$mode" "$@"
