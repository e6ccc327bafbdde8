#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made from this build by "cpack -G DEB", into a
# temporary folder: nothing outside /usr, the programs in /usr/bin, the
# self-extractor in /usr/libexec/kardomel and not executable, the manual
# pages compressed, copyright and changelog, the dependencies computed plus
# xdg-utils, the maintainer scripts; then lintian without errors. Exits 77
# (skipped) where dpkg-deb, dpkg-shlibdeps or lintian is missing.
#   package_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack="$1"
build="$2"
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$work"/kardomel_*.deb)"
dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/listing"
names() { awk '{print $2}' "$work/listing"; }

outside="$(names | grep -v -e '^\./$' -e '^\./usr/' || true)"
[[ -z "$outside" ]] || fail "outside /usr: $outside"
grep -qx -- '-rwxr-xr-x ./usr/bin/kardomel-cli' "$work/listing" || fail "no /usr/bin/kardomel-cli"
if names | grep -q 'sfx32pro\.bin'; then
  [[ "$(names | grep 'sfx32pro\.bin')" == ./usr/libexec/kardomel/sfx32pro.bin ]] ||
    fail "the stub outside /usr/libexec/kardomel: $(names | grep 'sfx32pro\.bin')"
  grep -qx -- '-rw-r--r-- ./usr/libexec/kardomel/sfx32pro.bin' "$work/listing" ||
    fail "the stub is executable"
fi
uncompressed="$(names | grep '^\./usr/share/man/man[0-9]/.' | grep -v '\.gz$' || true)"
[[ -z "$uncompressed" ]] || fail "manual pages not compressed: $uncompressed"
for file in ./usr/share/man/man1/kardomel-cli.1.gz ./usr/share/doc/kardomel/copyright \
  ./usr/share/doc/kardomel/changelog.gz; do
  names | grep -qx -- "$file" || fail "missing $file"
done

dpkg-deb -I "$deb" >"$work/info"
grep -q '^ Depends: xdg-utils, .*libc6' "$work/info" || fail "dependencies: $(grep Depends "$work/info")"
for script in postinst postrm; do
  grep -q " $script " "$work/info" || fail "no $script"
done

lintian --fail-on error "$deb" 2>/dev/null >"$work/lintian" ||
  { cat "$work/lintian" >&2; fail "lintian reports errors"; }
grep '^W:' "$work/lintian" || true
