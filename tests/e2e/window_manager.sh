#!/usr/bin/env bash
# Both programs under a real window manager: every window asks for exactly the
# buttons it is drawn with and keeps its fixed size; the about windows, the
# open dialog and the message box take the keyboard focus as they open, so
# Enter right then presses their default button; the modal about window,
# minimized anyway, comes back at once with the board it belongs to; the open
# dialog opens at its readable size, centred on the board.
# usage: window_manager.sh KIT_DIR ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/e2e.sh" "$@"

# A private configuration folder, so only the window manager's defaults count.
export XDG_CONFIG_HOME="$X11_WORK/config"
x11_spawn "$X11_WORK/openbox.log" openbox --sm-disable
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
x11_until 20 "the window manager did not start" wm_running || fail "no window manager"

# The Motif hints a window asks for: "FUNCTIONS DECORATIONS" as numbers.
motif_hints() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\2 \3/p'
}
readonly FUNC_MINIMIZE=0x8 FUNC_MAXIMIZE=0x10 DECOR_MINIMIZE=0x20 DECOR_MAXIMIZE=0x40

# expect_buttons ID NAME yes|no: the window asks for a minimize box or not,
# never for a maximize box, and its minimum and maximum sizes are its size; the
# window manager then offers neither maximizing nor resizing.
expect_buttons() {
    local id=$1 name=$2 minimize=$3 functions decorations
    read -r functions decorations < <(motif_hints "$id")
    [ -n "$functions" ] || fail "$name sets no Motif hints"
    (( (functions & FUNC_MAXIMIZE) == 0 && (decorations & DECOR_MAXIMIZE) == 0 )) ||
        fail "$name asks for a maximize box ($functions $decorations)"
    if [ "$minimize" = yes ]; then
        (( (functions & FUNC_MINIMIZE) && (decorations & DECOR_MINIMIZE) )) || fail "$name has no minimize box"
    else
        (( (functions & FUNC_MINIMIZE) == 0 && (decorations & DECOR_MINIMIZE) == 0 )) ||
            fail "$name has a minimize box"
    fi
    local size hints
    size=$(x11_geometry "$id" | cut -d+ -f1 | tr x ' ')
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    grep -q "minimum size: ${size/ / by }" <<<"$hints" && grep -q "maximum size: ${size/ / by }" <<<"$hints" ||
        fail "$name is not fixed at its size $size: $hints"
    local actions
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    grep -qE 'MAXIMIZE|ACTION_RESIZE' <<<"$actions" && fail "the window manager lets $name grow: $actions"
    return 0
}

# client_click ID X Y: a click at client pixels of a window, wherever the window manager put it.
client_click() {
    local geometry x y
    geometry=$(x11_geometry "$1")
    x=${geometry#*+}; y=${x#*+}; x=${x%+*}
    x11_click $((x + $2)) $((y + $3))
}

# enter_closes ID NAME: the window took the keyboard focus as it opened, and
# Enter then pressed its default button, which closed it.
enter_closes() {
    x11_wait_focus "$1" || fail "$2 did not take the keyboard focus as it opened"
    xdotool key Return
    x11_wait_gone "$1" || fail "Enter did not press the default button of $2: it is still open"
}

start_launcher
expect_buttons "$BOARD" "the board" yes

x11_spawn "$X11_WORK/maker.log" "$KIT/pokorin"
MAKER_PID=$X11_LAST_PID
page=$(x11_wait_window "ポコリン") || fail "the maker's first page did not appear"
expect_buttons "$page" "the maker's first page" yes

# The page, the newest window, lies over the board's left part; the board's
# buttons are to the right of it.
client_click "$page" 150 90 # ﾊﾞｰｼﾞｮﾝ情報
about=$(x11_wait_window "ﾊﾞｰｼﾞｮﾝ情報") || fail "no about window in the maker"
enter_closes "$about" "the maker's about window"
client_click "$BOARD" 224 100 # ﾊﾞｰｼﾞｮﾝ情報
about=$(x11_wait_window "ﾊﾞｰｼﾞｮﾝ情報") || fail "no about window"
enter_closes "$about" "the launcher's about window"

# A one-second round whose score message has a long caption, the game's title.
readonly TITLE="もぐらたたき・とても長い題名のゲーム"
game="$X11_WORK/short round.mogu"
printf '[data]\r\nmogu=1\r\ntime=1\r\ntitle=%s\r\n' "$TITLE" | iconv -f UTF-8 -t CP932 >"$game"
client_click "$BOARD" 224 36 # 開く
dialog=$(x11_wait_new_window . "$BOARD" "$page") || fail "no open dialog after 開く"
x11_wait_focus "$dialog" || fail "the open dialog did not take the keyboard focus as it opened"
xdotool type --delay 10 "$game"
xdotool key Return
x11_wait_gone "$dialog" || fail "Enter did not open the game typed into the open dialog"
x11_wait_name "$BOARD" "$TITLE" || fail "the board did not load the game"
client_click "$BOARD" 224 68 # START
score=$(X11_WAIT_LIMIT=10 x11_wait_new_window "^${TITLE}\$" "$BOARD") || fail "no score message after the round"
shot score-message
expect_buttons "$score" "the score message" no
enter_closes "$score" "the score message"

client_click "$BOARD" 224 100 # ﾊﾞｰｼﾞｮﾝ情報
about=$(x11_wait_window "ﾊﾞｰｼﾞｮﾝ情報") || fail "no about window"
shot about
expect_buttons "$about" "the about window" no
# Modal: the board takes no click while the about window is open (the checks
# below find the launcher still running with its about window).
client_click "$BOARD" 224 132 # 終了

# The window manager minimizes whatever it is asked to; it handles requests in
# order, so once the page is gone it has minimized the about window too.
xdotool windowminimize "$about"
xdotool windowminimize "$page"
x11_wait_gone "$page" || fail "the window manager minimizes nothing"
both_shown() { x11_viewable "$about" && x11_viewable "$BOARD"; }
x11_until 10 "the minimized about window stayed away" both_shown || fail "the about window did not come back"
kill -0 "$LAUNCHER_PID" 2>/dev/null || fail "the board took a click behind its modal about window"
shot about-back

x11_focus "$about" || fail "the about window took no keyboard input"
xdotool key Return
x11_wait_gone "$about" || fail "the about window stayed open after Enter"

client_click "$BOARD" 224 36 # 開く
dialog=$(x11_wait_new_window . "$BOARD" "$page") || fail "no open dialog after 開く"
wait_painted "$(x11_geometry "$dialog")"
shot open-dialog
read -r dw dh dx dy < <(x11_geometry "$dialog" | tr 'x+' '  ')
read -r bw bh bx by < <(x11_geometry "$BOARD" | tr 'x+' '  ')
[ "$dw" -eq 640 ] && [ "$dh" -eq 400 ] || fail "the open dialog is ${dw}x${dh}, not 640x400"
off_x=$(((dx + dw / 2) - (bx + bw / 2))); off_y=$(((dy + dh / 2) - (by + bh / 2)))
(( ${off_x#-} <= 2 && ${off_y#-} <= 2 )) || fail "the open dialog is not centred on the board (${off_x},${off_y})"
x11_focus "$dialog" || fail "the open dialog took no keyboard input"
xdotool key Escape
x11_wait_gone "$dialog" || fail "the open dialog stayed open after Esc"

client_click "$BOARD" 224 132 # 終了
expect_exit "$LAUNCHER_PID" "the launcher"
kill "$MAKER_PID"
echo "window manager passed"
