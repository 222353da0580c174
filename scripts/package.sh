#!/usr/bin/env bash
# Builds the Debian package of Tessarc in build-pkg/ (or $TESSARC_PKG_DIR), with Debian's
# hardening flags, and checks it with lintian (any error fails). The package lands in that
# folder as tessarc_VERSION_ARCH.deb. The same package, without the hardening flags, comes from
# `cpack -G DEB` in any build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
TESSARC_WITH_PACKAGING=1 bash scripts/deps.sh
dir="${TESSARC_PKG_DIR:-build-pkg}"

# The flags are read when the folder is first configured.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
TESSARC_BUILD_DIR="$dir" bash scripts/build.sh -DTESSARC_BUILD_TESTS=OFF -DTESSARC_BUILD_BENCH=OFF

rm -f "$dir"/tessarc_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/tessarc_*.deb)
echo "== lintian $deb"
lintian --display-info --fail-on error "$deb"
echo "$deb"
