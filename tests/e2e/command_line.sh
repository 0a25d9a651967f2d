#!/usr/bin/env bash
# The two programs' command lines, as a shell user types them: a game file
# named relative to the shell's folder (a game of the same name beside the
# launcher must not stand in for it), an absolute one, one after "--" whose
# name starts with "-", one that does not exist (a message of its own, then
# the empty board stays open), help, version and mistakes, all in Japanese.
# usage: command_line.sh KIT_DIR ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/e2e.sh" "$@"

# A desktop session has a runtime folder; without one Qt warns on standard
# error, which would stand in the way of what the programs print there.
export XDG_RUNTIME_DIR="$X11_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# game FILE TITLE: a game file with its marker and title, as the maker writes it.
game() {
    mkdir -p "$(dirname "$1")"
    printf '[data]\r\nmogu=1\r\ntitle=%s\r\n' "$2" | iconv -f UTF-8 -t CP932 >"$1"
}
games="$X11_WORK/games"
game "$KIT/sample.mogu" "キットのサンプル"
game "$games/sample.mogu" "ここのゲーム"
game "$games/-dash.mogu" "ダッシュのゲーム"
game "$X11_WORK/elsewhere/other.mogu" "ほかのゲーム"

# launch NAME FOLDER PROGRAM ARGS...: starts a program of the kit in FOLDER.
launch() {
    local name=$1 folder=$2
    shift 2
    x11_grab "$X11_WORK/before.png" "$BOARD_GEOMETRY"
    x11_spawn "$X11_WORK/$name.log" env -C "$folder" "$KIT/$@"
    PROGRAM_PID=$X11_LAST_PID
}

# The board opens the named game: its title becomes the board's caption.
expect_game() {
    local name=$1 title=$2 board
    board=$(x11_wait_window "$title") || fail "$name: the board does not show the game \"$title\""
    wait_painted "$BOARD_GEOMETRY" "$X11_WORK/before.png"
    shot "$name"
    board_click $END_BUTTON
    expect_exit "$PROGRAM_PID" "the launcher ($name)"
}

# Two windows named ピョコラ: the empty board at its place and the message;
# after the message the board stays, and ends only by 終了.
expect_not_found() {
    local name=$1 ids id board="" message=""
    x11_until 20 "$name: no board and message" eval \
        '[ "$(xdotool search --onlyvisible --name "^ピョコラ\$" 2>/dev/null | wc -l)" -ge 2 ]' ||
        fail "$name: no message beside the board"
    ids=$(xdotool search --onlyvisible --name '^ピョコラ$')
    for id in $ids; do
        if [ "$(x11_geometry "$id")" = "$BOARD_GEOMETRY" ]; then board=$id; else message=$id; fi
    done
    [ -n "$board" ] && [ -n "$message" ] || fail "$name: the board is not at its place"
    wait_painted "$(x11_geometry "$message")"
    shot "$name-message"
    close_message "$message"
    x11_viewable "$board" || fail "$name: the board went away with the message"
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$name: the launcher ended after the message"
    shot "$name-board-stays"
    board_click $END_BUTTON
    expect_exit "$PROGRAM_PID" "the launcher ($name)"
}

# expect_text NAME STATUS STREAM PATTERN PROGRAM ARGS...: runs the program to
# its end; it ends with STATUS and prints a text matching PATTERN on STREAM
# (stdout or stderr) and nothing on the other, in Japanese: no Latin letters
# besides the program's name, its options and the file types. Help and
# version (status 0) need no display, so they run without one.
expect_text() {
    local name=$1 status=$2 stream=$3 pattern=$4 program=$5
    shift 5
    local out="$X11_WORK/$name.stdout" err="$X11_WORK/$name.stderr" got=0
    local display=()
    [ "$status" != 0 ] || display=(-u DISPLAY -u QT_QPA_PLATFORM)
    timeout 20 env "${display[@]}" "$KIT/$program" "$@" >"$out" 2>"$err" || got=$?
    [ "$got" = "$status" ] || fail "$name: ended with status $got, not $status: $(cat "$err")"
    local text=$out quiet=$err
    [ "$stream" = stdout ] || { text=$err; quiet=$out; }
    grep -qE "$pattern" "$text" || fail "$name: \"$pattern\" not in: $(cat "$text")"
    [ ! -s "$quiet" ] || fail "$name: printed on the wrong stream: $(cat "$quiet")"
    local latin
    latin=$(sed -E "s/$program|--help|--version|--bogus|-h|-v|\.mogu|\.ini//g" "$text" | grep -oE '[A-Za-z]+' || true)
    [ -z "$latin" ] || fail "$name: not Japanese: $latin in: $(cat "$text")"
    cp "$text" "$E2E_ARTEFACTS/$name.txt"
}

# name | how it is checked | folder | program and arguments
readonly TABLE=(
    "relative|game ここのゲーム|$games|pyokora sample.mogu"
    "absolute|game ほかのゲーム|/|pyokora $X11_WORK/elsewhere/other.mogu"
    "dash-after-double-dash|game ダッシュのゲーム|$games|pyokora -- -dash.mogu"
    "missing|not-found|$games|pyokora nothere.mogu"
    "launcher-help|text 0 stdout ^使い方:.pyokora.*ゲームファイル|/|pyokora --help"
    "launcher-version|text 0 stdout ^ピョコラ.\(pyokora\).バージョン.0\.95$|/|pyokora --version"
    "maker-help|text 0 stdout ^使い方:.pokorin|/|pokorin -h"
    "maker-version|text 0 stdout ^ポコリン.\(pokorin\).バージョン.0\.95$|/|pokorin --version"
    "unknown-option|text 1 stderr 不明なオプション.*--bogus|/|pyokora --bogus"
    "two-games|text 1 stderr 一つだけ|/|pyokora 一.mogu 二.mogu"
    "maker-with-a-file|text 1 stderr 引数|/|pokorin 作品.mogu"
)

for row in "${TABLE[@]}"; do
    IFS='|' read -r name check folder command <<<"$row"
    read -r -a words <<<"$command"
    read -r kind a b c <<<"$check"
    case $kind in
    game)
        launch "$name" "$folder" "${words[@]}"
        expect_game "$name" "$a"
        ;;
    not-found)
        launch "$name" "$folder" "${words[@]}"
        expect_not_found "$name"
        ;;
    text) expect_text "$name" "$a" "$b" "$c" "${words[@]}" ;;
    esac
    echo "ok: $name"
done
echo "command line passed"
