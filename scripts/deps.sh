#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that building and testing Tessarc needs, when missing.
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
          qt6-qpa-plugins libbenchmark-dev fonts-dejavu-core)
# The ellipse fit's least-squares solver (header-only) and the CSV reader of the table import.
packages+=(libeigen3-dev libcsv-dev)
# The path map's shorelines: GSHHG's binned shorelines, read with the netCDF library.
packages+=(pkg-config libnetcdf-dev gmt-gshhg-low)
# The tests validate the ADES export against its schema with xmllint.
packages+=(libxml2-utils)
# The build collects the program's texts for translators (lupdate) and compiles the
# translations (lrelease): the Linguist tools and their CMake package.
packages+=(qt6-l10n-tools qt6-tools-dev)
[ "${TESSARC_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-dev)
# The Debian package (scripts/package.sh) and its install check (scripts/check-install.sh):
# dpkg-shlibdeps for the dependencies, file for CPack to find the programs, lintian, and
# appstreamcli for the AppStream metadata.
if [ "${TESSARC_WITH_PACKAGING:-0}" = 1 ]; then
    packages+=(dpkg-dev)
    packages+=(file)
    packages+=(lintian)
    packages+=(appstream)
fi
# CI checks the formatting of the whole tree.
[ "${CI:-}" = true ] && packages+=(clang-format)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
