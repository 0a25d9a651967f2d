#!/usr/bin/env bash
# The launcher at rest after a round with hits (bench_idle), with a private
# sound server on a null sink when one can be installed and started: the hit
# sounds go to it, and the server's streams and CPU are counted as well.
# usage: bench/idle.sh BENCH_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
source "$here/../scripts/setup.sh"
install_packages "$here/packages.txt" >/dev/null 2>&1 || echo "(the sound server could not be installed)"

work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
if command -v pulseaudio >/dev/null; then
    export HOME=$work XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work PULSE_SERVER=unix:$work/native
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        --load="module-null-sink sink_name=bench" \
        --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" 2>"$work/server.log" &
    server=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if pactl info >/dev/null 2>&1; then
        export PULSE_PID=$server
        echo "sound server: pulseaudio $(pulseaudio --version | awk '{print $2}') on a null sink"
    else
        echo "(the sound server did not start; see below)"; tail -3 "$work/server.log"
        kill "$server" 2>/dev/null || true; server=
        unset PULSE_SERVER
    fi
fi
[ -n "$server" ] || echo "no sound server: the hits beep"

for variant in "" --old-effect; do
    # The bench holds its board open for 2 s after its figures, while the
    # server's streams are counted.
    rm -f "$work/out"
    MOGU_BENCH_HOLD=2000 "$build/bench/bench_idle" $variant 2>/dev/null >"$work/out" &
    bench=$!
    while ! [ -s "$work/out" ] && kill -0 "$bench" 2>/dev/null; do sleep 0.2; done
    streams=
    [ -z "$server" ] || streams="; streams open on the server: $(pactl list sink-inputs short | wc -l)"
    wait "$bench"
    echo "$(cat "$work/out")$streams"
done
