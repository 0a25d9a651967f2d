# Common ground of the end-to-end scripts, which drive the real programs in a
# private X server as a person would. Source it with the kit folder and the
# artefact folder as arguments:  source e2e.sh KIT_DIR ARTEFACT_DIR
# The programs run from a scratch copy of the kit, so whatever they write
# lands there; the artefact folder is emptied and then gets a screenshot of
# every step.
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

E2E_ARTEFACTS=$2
rm -rf "$E2E_ARTEFACTS"
mkdir -p "$E2E_ARTEFACTS"

# Only what the kit ships: a game file left in the build's kit by hand must
# not stand in for one the maker writes.
KIT="$X11_WORK/kit"
mkdir "$KIT"
for file in pokorin pyokora mogu_sound.so mogu.ico kihon.ico '!!.wav'; do
    cp "$1/$file" "$KIT/"
done

x11_start

# Without a window manager a window's client area sits exactly at its design
# position, so controls are found at fixed screen pixels.
readonly PAGE_X=223 PAGE_Y=216 PAGE_GEOMETRY=196x101+223+216
readonly BOARD_X=276 BOARD_Y=198 BOARD_GEOMETRY=269x148+276+198

E2E_STEP=0
# shot NAME: a numbered screenshot of the whole screen in the artefact folder.
shot() {
    E2E_STEP=$((E2E_STEP + 1))
    x11_shot "$E2E_ARTEFACTS/$(printf %02d "$E2E_STEP")-$1.png"
}

# fail MESSAGE...: x11.sh's, after a screenshot of the screen as it failed.
fail() {
    shot failure || true
    x11_fail "$@"
}

# wait_painted GEOMETRY [BEFORE]: waits until a newly shown window has drawn
# itself in the screen area: the area differs from the image BEFORE, and its
# top-left pixel is no longer the black of the bare screen.
wait_painted() {
    local geometry=$1 before=${2:-} now="$X11_WORK/painted.png"
    local deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        x11_grab "$now" "$geometry"
        if [ "$(x11_pixels "$now" 1 1)" != "0,0,0" ] && { [ -z "$before" ] || ! x11_same "$now" "$before"; }; then
            return 0
        fi
        sleep 0.05
    done
    fail "nothing new was drawn at $geometry"
}

# Launcher: where its controls are, in client pixels of the board.
readonly OPEN_BUTTON="224 36" START_BUTTON="224 68" END_BUTTON="224 132"

board_click() {
    x11_click $((BOARD_X + $1)) $((BOARD_Y + $2))
}

# start_launcher: starts the launcher from the scratch kit; sets LAUNCHER_PID
# and BOARD (its window id).
start_launcher() {
    local before="$X11_WORK/before-board.png"
    x11_grab "$before" "$BOARD_GEOMETRY"
    x11_spawn "$X11_WORK/launcher.log" "$KIT/pyokora"
    LAUNCHER_PID=$X11_LAST_PID
    BOARD=$(x11_wait_window "ピョコラ") || fail "the launcher's window did not appear"
    wait_painted "$BOARD_GEOMETRY" "$before"
    shot launcher-started
}

# open_in_launcher PATH: "開く", then the full path typed into the open
# dialog's file name box, which has the focus, and Enter.
open_in_launcher() {
    board_click $OPEN_BUTTON
    local dialog
    dialog=$(x11_wait_new_window . "$BOARD") || fail "no open dialog after 開く"
    x11_focus "$dialog" || fail "the open dialog took no keyboard input"
    # The box may hold the last file's name already.
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    shot open-dialog
    xdotool key Return
    x11_wait_gone "$dialog" || fail "the open dialog stayed open after Enter"
}

# close_message ID: Enter on a message box, which then goes away.
close_message() {
    x11_focus "$1" || fail "message box $1 took no keyboard input"
    xdotool key Return
    x11_wait_gone "$1" || fail "message box $1 stayed open after Enter"
}

# expect_exit PID NAME: the program ends, with exit status 0.
expect_exit() {
    x11_reap "$1" || fail "$2 did not end"
    [ "$X11_EXIT_STATUS" = 0 ] || fail "$2 ended with status $X11_EXIT_STATUS"
}
