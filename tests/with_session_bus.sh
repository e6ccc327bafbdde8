#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a private session bus, in a home of its own, and
# tells it so with KARDOMEL_TEST_SESSION_BUS=1: a test may put services of
# its own on that bus. With "keyring" first, an unlocked GNOME keyring
# serves secrets on that bus and KARDOMEL_TEST_KEYRING=1 tells the tests;
# with "none", no service but the test's own answers.
mode=$1
shift
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  export KARDOMEL_TEST_SESSION_BUS=1
  if [ "$0" = keyring ]; then
    printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    export KARDOMEL_TEST_KEYRING=1
  fi
  "$@"' "$mode" "$@"
