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

# x11_reap PID [SECONDS]: waits until the process has ended and sets
# X11_EXIT_STATUS to its exit status; the process is then no longer ended at
# exit, so its number can be reused. Not in a subshell: only this shell can
# collect the status of its child.
x11_reap() {
    local pid=$1 limit=${2:-20} kept=() p
    x11_wait_exit "$pid" "$limit" || return 1
    X11_EXIT_STATUS=0
    wait "$pid" || X11_EXIT_STATUS=$?
    for p in "${X11_PIDS[@]}"; do
        [ "$p" = "$pid" ] || kept+=("$p")
    done
    X11_PIDS=("${kept[@]}")
}

# x11_wait_new_window PATTERN [KNOWN_ID...]: prints the id of a visible window
# whose name matches the regular expression PATTERN and that is none of KNOWN_ID.
# X11_WAIT_LIMIT (seconds, default 20) bounds the wait.
x11_wait_new_window() {
    local pattern=$1
    shift
    local deadline=$((SECONDS + ${X11_WAIT_LIMIT:-20})) id known
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            for known in "$@"; do
                [ "$id" = "$known" ] && continue 2
            done
            echo "$id"
            return 0
        done
        sleep 0.05
    done
    echo "no new visible window matching '$pattern' after ${X11_WAIT_LIMIT:-20}s" >&2
    return 1
}

# x11_wait_gone ID [SECONDS]: waits until the window is unmapped or destroyed.
x11_wait_gone() {
    local id=$1 limit=${2:-20}
    local deadline=$((SECONDS + limit))
    while xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; do
        if [ $SECONDS -ge $deadline ]; then
            echo "window $id still shown after ${limit}s" >&2
            return 1
        fi
        sleep 0.05
    done
}

# x11_wait_name ID NAME [SECONDS]: waits until the window's name is NAME.
x11_wait_name() {
    local id=$1 name=$2 limit=${3:-20}
    local deadline=$((SECONDS + limit))
    while [ "$(xdotool getwindowname "$id" 2>/dev/null)" != "$name" ]; do
        if [ $SECONDS -ge $deadline ]; then
            echo "window $id is named '$(xdotool getwindowname "$id" 2>/dev/null)', not '$name', after ${limit}s" >&2
            return 1
        fi
        sleep 0.05
    done
}

# x11_focus ID: gives the window the keyboard focus; without a window manager
# nobody else does.
x11_focus() {
    local id=$1 deadline=$((SECONDS + 10))
    xdotool windowfocus "$id"
    while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$id" ]; do
        if [ $SECONDS -ge $deadline ]; then
            echo "window $id did not take the focus" >&2
            return 1
        fi
        sleep 0.05
        xdotool windowfocus "$id"
    done
}

# x11_geometry ID: the window's place on screen as WxH+X+Y.
x11_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h "+" x "+" y}'
}

# x11_click X Y: a left click at a screen pixel.
x11_click() {
    xdotool mousemove "$1" "$2" click 1
}

# x11_grab FILE GEOMETRY: a screenshot of the screen area WxH+X+Y.
x11_grab() {
    import -window root -crop "$2" +repage "$1"
}

# x11_pixels FILE X Y [X Y ...]: the colours of pixels of an image, one "r,g,b" a line.
x11_pixels() {
    local file=$1 format=""
    shift
    while [ $# -ge 2 ]; do
        format+="%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]\n"
        shift 2
    done
    convert "$file" -format "$format" info:
}

# x11_same FILE FILE: whether two images hold the same pixels.
x11_same() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}
