#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a fixed time,
# TESSARC_FUZZ_JOBS of them at a time (default 1); TESSARC_JOBS sets the build's parallelism.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default 30 seconds, every target)
# An input that fails is kept in build-fuzz/artifacts/<name>/; run the target on it to reproduce.
set -euo pipefail
cd "$(dirname "$0")/.."
TESSARC_WITH_FUZZ=1 bash scripts/deps.sh
seconds="${1:-30}"; shift || true
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DTESSARC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" --parallel "${TESSARC_JOBS:-$(nproc)}"
# Fontconfig keeps allocations for the life of the process; the plot targets draw text.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$dir"/fuzz/fuzz_*; do [ -f "$f" ] && [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
# One target's run; its summary (and the end of its log when it fails) is printed whole, so
# that runs side by side do not interleave.
fuzz_one() {
    local t=$1 name="${1#fuzz_}"
    local work="$dir/corpus/$name" artifacts="$dir/artifacts/$name/" seeds="fuzz/corpus/$name"
    local log="$dir/$t.log" status=0
    mkdir -p "$work" "$artifacts"
    "$dir/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts" "$work" $( [ -d "$seeds" ] && echo "$seeds" ) >"$log" 2>&1 || status=$?
    {
        echo "== $t for ${seconds}s"
        grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "$log" || true
        if [ "$status" -ne 0 ]; then
            tail -40 "$log"
            echo "$t failed"
        fi
    } >"$log.summary"
    cat "$log.summary"
    echo "$status" >"$log.status"
}
slots="${TESSARC_FUZZ_JOBS:-1}"
for t in "${targets[@]}"; do
    rm -f "$dir/$t.log.status"
    while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
    fuzz_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
    [ "$(cat "$dir/$t.log.status" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
