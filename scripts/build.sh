#!/usr/bin/env bash
# Configures and builds Tessarc in build/ (or $TESSARC_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${TESSARC_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${TESSARC_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$dir" --parallel "$(nproc)"
