#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: a release build with Debian's hardening flags
# in build-package/ (preset "package", no tests), then "cpack -G DEB"
# there. Prints the package's path; checks it with lintian where that is
# installed (errors fail the script, warnings are shown).
#   scripts/package.sh
#   sudo apt-get install ./build-package/kardomel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in dpkg-buildflags dpkg-shlibdeps cpack gzip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "package.sh: $tool is missing (dpkg-dev, cmake, gzip)" >&2; exit 1; }
done
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Fortified, stack-protected, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake --preset package "${launcher[@]}" >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build-package/kardomel_*.deb
(cd build-package && cpack -G DEB >/dev/null)
package="$(ls build-package/kardomel_*.deb)"
echo "$package"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error --info "$package"
else
  echo "package.sh: lintian is not installed; the package is unchecked" >&2
fi
