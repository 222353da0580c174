#!/usr/bin/env bash
# Quick start: installs what is missing, builds, and starts Tessarc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec build/bin/tessarc "$@"
