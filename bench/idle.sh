#!/usr/bin/env bash
# The launcher at rest after a round with hits (bench_idle), with a private
# sound server on a null sink when one can be installed and started: the hit
# sounds go to it, and the server's streams and CPU are counted as well.
# usage: bench/idle.sh BENCH_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
source "$here/soundserver.sh"

work=$(mktemp -d)
cleanup() {
    stop_sound_server
    rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
start_sound_server "$work"

for variant in "" --old-effect; do
    # The bench holds its board open for 2 s after its figures, while the
    # server's streams are counted.
    rm -f "$work/out"
    MOGU_BENCH_HOLD=2000 "$build/bench/bench_idle" $variant 2>/dev/null >"$work/out" &
    bench=$!
    while ! [ -s "$work/out" ] && kill -0 "$bench" 2>/dev/null; do sleep 0.2; done
    streams=
    [ -z "$sound_server" ] || streams="; streams open on the server: $(pactl list sink-inputs short | wc -l)"
    wait "$bench"
    echo "$(cat "$work/out")$streams"
done
