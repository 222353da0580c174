#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd "${TESSARC_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "${TESSARC_JOBS:-$(nproc)}"
