# Sourced by the benchmarks that play real sounds: start_sound_server starts a
# private PulseAudio server on a null sink (installing bench/packages.txt for
# itself when it can) in the folder given, exports what its clients need and
# PULSE_PID, and says which server runs; stop_sound_server ends it. Without a
# server the hits beep, and the benchmarks measure that path.
# shellcheck shell=bash
sound_server=

start_sound_server() {
    local work=$1 here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    # shellcheck source=../scripts/setup.sh
    source "$here/../scripts/setup.sh"
    install_packages "$here/packages.txt" >/dev/null 2>&1 || echo "(the sound server could not be installed)"
    if command -v pulseaudio >/dev/null; then
        export HOME=$work XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work PULSE_SERVER=unix:$work/native
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
            --load="module-null-sink sink_name=bench" \
            --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" 2>"$work/server.log" &
        sound_server=$!
        for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
        if pactl info >/dev/null 2>&1; then
            export PULSE_PID=$sound_server
            echo "sound server: pulseaudio $(pulseaudio --version | awk '{print $2}') on a null sink"
        else
            echo "(the sound server did not start; see below)"; tail -3 "$work/server.log"
            stop_sound_server
            unset PULSE_SERVER
        fi
    fi
    [ -n "$sound_server" ] || echo "no sound server: the hits beep"
}

stop_sound_server() {
    if [ -n "$sound_server" ]; then
        kill "$sound_server" 2>/dev/null || true
        wait "$sound_server" 2>/dev/null || true
    fi
    sound_server=
}
