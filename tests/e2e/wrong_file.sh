#!/usr/bin/env bash
# A file that is no game file, chosen in the launcher's open dialog: the error
# message, Enter, and the launcher ends on its own with status 0. Both another
# program's settings file and a typed name of a file that does not exist.
# usage: wrong_file.sh KIT_DIR ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/e2e.sh" "$@"

# Another program's settings: a profile file without the game marker.
other="$X11_WORK/other/settings.ini"
mkdir -p "$(dirname "$other")"
printf '[window]\r\nleft=10\r\ntop=20\r\n' >"$other"

for choice in "$other" "$X11_WORK/other/nothere.mogu"; do
    name=$(basename "$choice")
    start_launcher
    open_in_launcher "$choice"
    # The message has the caption the board has before a game is loaded.
    message=$(x11_wait_new_window '^ピョコラ$' "$BOARD") || fail "no error message for $name"
    wait_painted "$(x11_geometry "$message")"
    shot "$name-error-message"
    close_message "$message"
    expect_exit "$LAUNCHER_PID" "the launcher"
    shot "$name-ended"
done
echo "wrong file passed"
