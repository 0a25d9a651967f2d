#!/usr/bin/env bash
# Installs what is missing (packages.txt, and packages-test.txt for Xvfb and
# Chromium), builds the benchmarks optimised into build-bench/ and prints every
# figure BENCHMARKS.md reports; the idle benchmark installs a sound server for
# itself when it can (bench/packages.txt). --drift adds the countdown's drift
# over one real 60-second round (a minute more).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
drift=false
for argument in "$@"; do
    case "$argument" in
    --drift) drift=true ;;
    *) echo "usage: bench/run.sh [--drift]" >&2; exit 2 ;;
    esac
done

source "$root/scripts/setup.sh"
install_packages "$root/packages.txt" "$root/packages-test.txt"
source "$root/scripts/webcore.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF -DMOGU_BUILD_BENCH=ON \
    "${web_core[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
cd "$build/bench"

# The benchmarks write their game files into folders of this run's own, so
# runs side by side do not overwrite each other's files.
disk=$(mktemp -d "${TMPDIR:-/tmp}/mogu-bench.XXXXXX")
memory=
cleanup() { rm -rf "$disk" ${memory:+"$memory"}; }
trap cleanup EXIT
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=$(mktemp -d /dev/shm/mogu-bench.XXXXXX); fi

echo "== settings: on disk ($(df -P "$disk" | awk 'NR==2 {print $1}'))"
./bench_profile "$disk"
if [ -n "$memory" ]; then
    echo
    echo "== settings: in memory (/dev/shm, so without the cost of flushing to disk)"
    ./bench_profile "$memory"
fi
echo
echo "== a launcher's load of the slowest shapes under the size bound"
./bench_shapes "$disk"
echo
echo "== loading a big or broken file"
QT_QPA_PLATFORM=offscreen ./bench_load "$disk" 2>/dev/null
echo
echo "== hostile game folders (about 30 s)"
(
    source "$root/bench/soundserver.sh"
    server_folder=$(mktemp -d)
    start_sound_server "$server_folder"
    QT_QPA_PLATFORM=offscreen ./bench_media "$disk" 2>/dev/null
    stop_sound_server
    rm -rf "$server_folder"
)
echo
echo "== mole speed (about 15 s)"
QT_QPA_PLATFORM=offscreen ./bench_moles "$disk" 2>/dev/null
echo
echo "== start-up against the floor programs"
QT_QPA_PLATFORM=offscreen ./bench_startup 21
if command -v xvfb-run >/dev/null; then
    echo
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" ./bench_startup 21
fi
if [ -x /usr/bin/chromium ] && [ -x /usr/bin/chromedriver ] && /usr/bin/python3 -c "import selenium" 2>/dev/null; then
    echo
    echo "== a game exported as a web page, in headless Chromium"
    page_folder=$(mktemp -d "$disk/page.XXXXXX")
    /usr/bin/python3 "$root/bench/web/bench_page.py" "$build/kit/pyokora" "$page_folder" 21
fi
echo
echo "== the launcher at rest after a round with hits"
"$root/bench/idle.sh" "$build"
if $drift; then
    echo
    echo "== countdown"
    QT_QPA_PLATFORM=offscreen ./bench_countdown 2>/dev/null
fi
