#!/usr/bin/env bash
# Configures and builds Tessarc in build/ (or $TESSARC_BUILD_DIR). Extra arguments go to cmake;
# TESSARC_WERROR=ON makes warnings errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${TESSARC_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${TESSARC_BUILD_TYPE:-RelWithDebInfo}" \
    -DTESSARC_WERROR="${TESSARC_WERROR:-OFF}" "$@"
cmake --build "$dir" --parallel "${TESSARC_JOBS:-$(nproc)}"
