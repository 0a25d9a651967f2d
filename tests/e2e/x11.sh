# Shared shell helpers for tests that run the real programs in a private X
# server. Source it; call x11_start first. Every process started through
# x11_spawn, and the server itself, is ended when the sourcing shell exits.
#
# Waiting is always on something observable (a window, a file, a pixel),
# polled at short intervals up to a deadline.

X11_PIDS=()
X11_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mogu-x11.XXXXXX")
# What the programs keep for the user (the launcher's best scores) stays in the scratch folder.
export XDG_DATA_HOME="$X11_WORK/data"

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

# x11_fail MESSAGE...: says "FAIL: MESSAGE", then what each log in the
# scratch folder holds, and ends the script.
x11_fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$X11_WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
    done
    exit 1
}

# fail MESSAGE...: the scripts' name for x11_fail, which a script may wrap.
fail() { x11_fail "$@"; }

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
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    # Window names are Japanese: the programs set them, and xdotool matches
    # them, in UTF-8 only under a UTF-8 locale (a bare CI shell may have none).
    export LC_ALL=C.UTF-8
}

# x11_spawn LOG COMMAND...: starts a program in the background; X11_LAST_PID is its pid.
x11_spawn() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    X11_LAST_PID=$!
    X11_PIDS+=("$X11_LAST_PID")
}

# x11_until SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it
# succeeds; after SECONDS it says "WHAT after SECONDS s" and fails.
x11_until() {
    local limit=$1 what=$2
    shift 2
    local deadline=$((SECONDS + limit))
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            echo "$what after ${limit}s" >&2
            return 1
        fi
        sleep 0.05
    done
}

x11_not() { ! "$@" 2>/dev/null; }

# Prints the last visible window named exactly NAME; fails when there is none.
x11_find_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | tail -n1)
    [ -n "$id" ] && echo "$id"
}

# x11_wait_window NAME [SECONDS]: prints the id of a visible window whose name is NAME.
x11_wait_window() {
    x11_until "${2:-20}" "no visible window named '$1'" x11_find_window "$1"
}

# x11_wait_exit PID [SECONDS]: waits until the process has ended.
x11_wait_exit() {
    x11_until "${2:-20}" "process $1 still running" x11_not kill -0 "$1"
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

# Prints a visible window matching PATTERN that is none of KNOWN_ID; fails when there is none.
x11_find_new_window() {
    local pattern=$1 id known
    shift
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
        for known in "$@"; do
            [ "$id" = "$known" ] && continue 2
        done
        echo "$id"
        return 0
    done
    return 1
}

# x11_wait_new_window PATTERN [KNOWN_ID...]: prints the id of a visible window
# whose name matches the regular expression PATTERN and that is none of KNOWN_ID.
# X11_WAIT_LIMIT (seconds, default 20) bounds the wait.
x11_wait_new_window() {
    x11_until "${X11_WAIT_LIMIT:-20}" "no new visible window matching '$1'" x11_find_new_window "$@"
}

x11_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# x11_wait_gone ID [SECONDS]: waits until the window is unmapped or destroyed.
x11_wait_gone() {
    x11_until "${2:-20}" "window $1 still shown" x11_not x11_viewable "$1"
}

x11_named() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

# x11_wait_name ID NAME [SECONDS]: waits until the window's name is NAME.
x11_wait_name() {
    x11_until "${3:-20}" "window $1 is not named '$2'" x11_named "$1" "$2"
}

x11_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# x11_wait_focus ID [SECONDS]: waits until the window has the keyboard focus,
# given by the window manager or asked for by its program, never by the test.
x11_wait_focus() {
    x11_until "${2:-10}" "window $1 did not take the focus" x11_has_focus "$1"
}

x11_focused() { xdotool windowfocus "$1" && x11_has_focus "$1"; }

# x11_focus ID: gives the window the keyboard focus; without a window manager
# nobody else does.
x11_focus() {
    x11_until 10 "window $1 did not take the focus" x11_focused "$1"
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
