#!/usr/bin/env bash
# Checks Tessarc as a user gets it, in two ways:
#  1. `cmake --install` of the build folder into a temporary prefix; the installed
#     tessarc-reduce must find its data root through the install layout (bin/ link to lib/tessarc/)
#     and print what the build tree's program prints.
#  2. The Debian package of scripts/package.sh: lintian, its contents, `apt-get install` of the
#     .deb (which brings its dependencies from Debian), the installed programs, then a purge.
# Needs root or sudo for the package install. Run after a build in build/ (or $TESSARC_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
TESSARC_WITH_PACKAGING=1 bash scripts/deps.sh
build="${TESSARC_BUILD_DIR:-build}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
example=Veldmoor-2023-11-14.OBS
work=$(mktemp -d)
installed=0
cleanup() {
    [ "$installed" = 1 ] && $sudo apt-get purge -y -qq tessarc >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-install: $*" >&2; exit 1; }
# Qt warns on standard error when the session has no runtime folder (as under CI).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# What the build tree's program prints, for comparison: the table and the JSON.
"$build/bin/tessarc-reduce" "$build/bin/asteroid/$example" >"$work/table.expected"
"$build/bin/tessarc-reduce" --json "$build/bin/asteroid/$example" >"$work/json.expected"
"$build/bin/tessarc-reduce" --png "$work/expected.png" --svg "$work/expected.svg" \
    "$build/bin/asteroid/$example" >/dev/null

# Runs an installed tessarc-reduce ($1) on its own example (below the data root $2): the table,
# the JSON and plot files. A warning (such as a missing series file) or any difference from the
# build tree's output fails.
check_reduce() {
    local program=$1 root=$2
    "$program" "$root/asteroid/$example" >"$work/table" 2>"$work/err"
    [ -s "$work/err" ] && { cat "$work/err"; fail "$program warned"; }
    cmp "$work/table" "$work/table.expected" || fail "$program printed another table"
    "$program" --json "$root/asteroid/$example" >"$work/json" 2>"$work/err"
    [ -s "$work/err" ] && { cat "$work/err"; fail "$program --json warned"; }
    cmp "$work/json" "$work/json.expected" || fail "$program --json printed other JSON"
    "$program" --png "$work/plot.png" --svg "$work/plot.svg" "$root/asteroid/$example" >/dev/null 2>"$work/err"
    [ -s "$work/err" ] && { cat "$work/err"; fail "$program warned while drawing"; }
    cmp "$work/plot.png" "$work/expected.png" || fail "$program drew another PNG"
    cmp "$work/plot.svg" "$work/expected.svg" || fail "$program drew another SVG"
}

echo "== cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_reduce "$work/prefix/bin/tessarc-reduce" "$work/prefix/lib/tessarc"
appstreamcli validate --no-net "$work/prefix/share/metainfo/org.tessarc.Tessarc.metainfo.xml"
echo "installed tessarc-reduce found its data root; its table, JSON and plots are the build's"

echo "== package"
bash scripts/package.sh | tee "$work/package.log"
deb=$(tail -1 "$work/package.log")
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/tessarc /usr/bin/tessarc-reduce /usr/lib/tessarc/tessarc \
    /usr/lib/tessarc/tessarc-reduce /usr/lib/tessarc/tessarc-reduce-plot \
    /usr/lib/tessarc/moon/nutation.dat \
    /usr/lib/tessarc/planets/earth.dat /usr/lib/tessarc/asteroid/$example \
    /usr/share/applications/org.tessarc.Tessarc.desktop \
    /usr/share/icons/hicolor/scalable/apps/tessarc.svg \
    /usr/share/metainfo/org.tessarc.Tessarc.metainfo.xml \
    /usr/share/man/man1/tessarc.1.gz /usr/share/man/man1/tessarc-reduce.1.gz \
    /usr/share/doc/tessarc/copyright /usr/share/doc/tessarc/changelog.gz; do
    grep -qx "$path" "$work/contents" || fail "$deb lacks $path"
done
# Every program in the package is stripped.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
find "$work/unpacked" -type f -exec file {} + | grep ELF | grep -v ', stripped' && fail "unstripped programs"

echo "== apt-get install $deb"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
installed=1
check_reduce /usr/bin/tessarc-reduce /usr/lib/tessarc
version=$(QT_QPA_PLATFORM=offscreen /usr/bin/tessarc --version | head -1)
[ "$version" = "tessarc $(dpkg-deb -f "$deb" Version)" ] || fail "tessarc --version printed \"$version\""
zcat /usr/share/man/man1/tessarc-reduce.1.gz | grep -q "^\.TH .*\"${version/tessarc/Tessarc}\"" ||
    fail "the manual page of tessarc-reduce is not that of ${version/tessarc/Tessarc}"
echo "installed package: tessarc-reduce's table, JSON and plots are the build's; $version"

$sudo apt-get purge -y -qq tessarc >/dev/null
installed=0
[ -e /usr/lib/tessarc ] && fail "/usr/lib/tessarc is left after the purge"
echo "package purged"
