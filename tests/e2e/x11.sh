# Shared shell helpers for tests that run the real programs in a private X
# server. Source it; call x11_start first. Every process started through
# x11_spawn, and the server itself, is ended when the sourcing shell exits.
#
# Waiting is always on something observable (a window, a file, a pixel),
# polled at short intervals up to a deadline.

X11_PIDS=()
X11_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mogu-x11.XXXXXX")

x11_cleanup() {
    local pid
    for pid in "${X11_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${X11_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$X11_WORK"
}
trap x11_cleanup EXIT

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
x11_start() {
    local fifo="$X11_WORK/displayfd"
    : >"$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" \
        >"$X11_WORK/xvfb.log" 2>&1 &
    X11_PIDS+=($!)
    local deadline=$((SECONDS + 20))
    while [ ! -s "$fifo" ]; do
        if ! kill -0 "${X11_PIDS[-1]}" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
            echo "Xvfb did not start:" >&2
            cat "$X11_WORK/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# x11_spawn LOG COMMAND...: starts a program in the background; X11_LAST_PID is its pid.
x11_spawn() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    X11_LAST_PID=$!
    X11_PIDS+=("$X11_LAST_PID")
}

# x11_wait_window NAME [SECONDS]: prints the id of a visible window whose name is NAME.
x11_wait_window() {
    local name=$1 limit=${2:-20}
    local deadline=$((SECONDS + limit)) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | tail -n1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    echo "no visible window named '$name' after ${limit}s" >&2
    return 1
}

# x11_wait_exit PID [SECONDS]: waits until the process has ended.
x11_wait_exit() {
    local pid=$1 limit=${2:-20}
    local deadline=$((SECONDS + limit))
    while kill -0 "$pid" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            echo "process $pid still running after ${limit}s" >&2
            return 1
        fi
        sleep 0.05
    done
}

# x11_shot FILE: a screenshot of the whole screen.
x11_shot() {
    import -window root "$1"
}

# x11_pixel X Y: the colour at a screen pixel as "r,g,b" (0-255).
x11_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}
