#!/usr/bin/env bash
# The two programs' command lines, as a shell user types them: a game file
# named relative to the shell's folder (a game of the same name beside the
# launcher must not stand in for it), an absolute one, one after "--" whose
# name starts with "-", one that does not exist (a message of its own, then
# the empty board stays open), help, version and mistakes, all in Japanese;
# Qt's own options pass to Qt, and a mistake is told without a display too.
# A game made on Windows, its folder, its name and its picture's name all in
# code page 932 bytes, opens and shows its picture.
# The maker named a game revises it: walked through without a change, it
# writes the game's own values back into that file and nothing else into its
# folder, under a code page 932 name too; named a file that is not there, it
# makes that file from its defaults.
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

# own_game FILE: a game as its author keeps it, a comment of theirs above
# every entry set unlike the maker's defaults, in the order the maker writes
# (the mole field grey: a board whose corner is black reads as unpainted).
own_game() {
    printf '%s\r\n' '; 自分で作ったゲーム' '[data]' mname=mole.bmp aname=hole.bmp 'wcolor=&H00C000C0&' \
        'mcolor=&H00404040&' 'fontcolor=&H0000FFFF&' 'backcolor=&H00FF0000&' point=3 time=45 title=自作のゲーム \
        hp=なし2 sakusya=作者 mogu=1 msp=700 x1=10 y1=4 x2=60 y2=4 x3=110 y3=4 x4=30 y4=70 x5=80 y5=70 |
        iconv -f UTF-8 -t CP932 >"$1"
}
own_game "$games/自作.mogu"
own_game "$games/-自作.mogu"

# A game unpacked from a Windows archive: ソフト/もぐら.mogu naming its hole
# picture 穴\ANA.ICO, which is 穴/ana.ico here, every name in code page 932
# (the 0x5C of ソ is no separator); and ソフト/自作.mogu for the maker, which the
# launcher then opens as revised.
readonly sofuto=$'\x83\x5c\x83\x74\x83\x67' mogura=$'\x82\xe0\x82\xae\x82\xe7' ana=$'\x8c\x8a' jisaku=$'\x8e\xa9\x8d\xec'
windows="$X11_WORK/$sofuto"
mkdir -p "$windows/$ana"
cp "$KIT/kihon.ico" "$windows/$ana/ana.ico"
printf '[data]\r\nmogu=1\r\ntitle=%s\r\naname=%s\\ANA.ICO\r\nx1=10\r\ny1=4\r\n' \
    "$(printf 'ソフトのもぐら' | iconv -f UTF-8 -t CP932)" "$ana" >"$windows/$mogura.mogu"
own_game "$windows/$jisaku.mogu"

# launch NAME FOLDER PROGRAM ARGS...: starts a program of the kit in FOLDER.
launch() {
    local name=$1 folder=$2
    shift 2
    x11_grab "$X11_WORK/before.png" "$BOARD_GEOMETRY"
    x11_spawn "$X11_WORK/$name.log" env -C "$folder" "$KIT/$@"
    PROGRAM_PID=$X11_LAST_PID
}

# The board opens the named game: its title becomes the board's caption; with
# X Y, the hole picture's black centre shows at those board pixels.
expect_game() {
    local name=$1 title=$2 x=${3:-} y=${4:-} board
    board=$(x11_wait_window "$title") || fail "$name: the board does not show the game \"$title\""
    wait_painted "$BOARD_GEOMETRY" "$X11_WORK/before.png"
    if [ -n "$x" ]; then
        x11_until 10 "$name: no hole picture at $x,$y" \
            eval '[ "$(x11_pixel $((BOARD_X + x)) $((BOARD_Y + y)))" = 0,0,0 ]' || fail "$name: the picture did not show"
    fi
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

# The maker's short road, the client place of the button that leads on from
# each page: Form1 to Form7, then "いいえ" on Form10 to Form8.
readonly MAKER_ROAD=("76 88" "100 88" "100 88" "100 88" "100 88" "100 88" "100 88" "164 88")
readonly CREATE_BUTTON="100 88" MAKER_END_BUTTON="168 88"

page_click() {
    x11_click $((PAGE_X + $1)) $((PAGE_Y + $2))
}

# expect_made NAME FILE EXPECTED: the maker just started walks its short road
# without a change, presses "ファイルを作成", closes the message and ends by
# "終了"; FILE then holds exactly the bytes of EXPECTED.
expect_made() {
    local name=$1 file=$2 expected=$3 page pages step before="$X11_WORK/page-before.png" message
    page=$(x11_wait_new_window '^ポコリン$') || fail "$name: the maker's first page did not appear"
    pages=("$page")
    wait_painted "$PAGE_GEOMETRY"
    for step in "${MAKER_ROAD[@]}"; do
        x11_grab "$before" "$PAGE_GEOMETRY"
        page_click $step
        page=$(x11_wait_new_window '^ポコリン$' "${pages[@]}") || fail "$name: no page after a click at $step"
        pages+=("$page")
        wait_painted "$PAGE_GEOMETRY" "$before"
    done
    page_click $CREATE_BUTTON
    message=$(x11_wait_new_window '^ポコリン$' "${pages[@]}") || fail "$name: no message after ファイルを作成"
    wait_painted "$(x11_geometry "$message")"
    shot "$name-created"
    close_message "$message"
    page_click $MAKER_END_BUTTON
    expect_exit "$PROGRAM_PID" "the maker ($name)"
    cmp -s "$file" "$expected" || fail "$name: $file is not as expected: $(iconv -f CP932 -t UTF-8 "$file" || true)"
    [ ! -e "$KIT/pokorin.mogu" ] || fail "$name: the maker wrote beside itself too"
    local made
    made=$({ [ -z "$MADE_FOLDER" ] || echo "$MADE_FOLDER"; basename "$file"; } | LC_ALL=C sort -u)
    [ "$(entries "$(dirname "$file")")" = "$made" ] || fail "$name: the maker wrote another file beside $file"
}

# entries FOLDER: its names as bytes, one a line, in byte order.
entries() {
    ls -A "$1" | LC_ALL=C sort
}

# expect_text NAME STATUS STREAM PATTERN PROGRAM ARGS...: runs the program to
# its end; it ends with STATUS and prints a text matching PATTERN on STREAM
# (stdout or stderr) and nothing on the other, in Japanese: no Latin letters
# besides the program's name, its options and the file types. Help and
# version (status 0) need no display, so they run without one, and so does
# every run with HEADLESS set.
expect_text() {
    local name=$1 status=$2 stream=$3 pattern=$4 program=$5
    shift 5
    local out="$X11_WORK/$name.stdout" err="$X11_WORK/$name.stderr" got=0
    local display=()
    [ "$status" != 0 ] && [ -z "${HEADLESS:-}" ] || display=(-u DISPLAY -u QT_QPA_PLATFORM)
    timeout 20 env "${display[@]}" "$KIT/$program" "$@" >"$out" 2>"$err" || got=$?
    [ "$got" = "$status" ] || fail "$name: ended with status $got, not $status: $(cat "$err")"
    local text=$out quiet=$err
    [ "$stream" = stdout ] || { text=$err; quiet=$out; }
    grep -qE "$pattern" "$text" || fail "$name: \"$pattern\" not in: $(cat "$text")"
    [ ! -s "$quiet" ] || fail "$name: printed on the wrong stream: $(cat "$quiet")"
    local latin
    latin=$(sed -E "s/$program|--help|--version|--export-web|--bogus|-h|-v|\.mogu|\.ini|\.html|Webページ//g" "$text" | grep -oE '[A-Za-z]+' || true)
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
    "maker-help|text 0 stdout ^使い方:.pokorin.*ゲームファイル|/|pokorin -h"
    "maker-version|text 0 stdout ^ポコリン.\(pokorin\).バージョン.0\.95$|/|pokorin --version"
    "unknown-option|text 1 stderr 不明なオプション.*--bogus|/|pyokora --bogus"
    "two-games|text 1 stderr 一つだけ|/|pyokora 一.mogu 二.mogu"
    "two-games-without-display|headless 1 stderr 一つだけ|/|pokorin a b"
    "unknown-option-without-display|headless 1 stderr 不明なオプション.*--bogus|/|pyokora --bogus"
    "qt-option|game ここのゲーム|$games|pyokora -name mogukit sample.mogu"
    "maker-relative|made $games/自作.mogu|$games|pokorin 自作.mogu"
    "maker-dash-after-double-dash|made $games/-自作.mogu|$games|pokorin -- -自作.mogu"
    "maker-new-file|made $games/新作.mogu $1/sample.mogu|$games|pokorin 新作.mogu"
    "windows-game|game ソフトのもぐら 26 20|$windows|pyokora $mogura.mogu"
    "maker-windows-game|made $windows/$jisaku.mogu|$windows|pokorin $jisaku.mogu"
    "windows-game-revised|game 自作のゲーム|$windows|pyokora $jisaku.mogu"
    "maker-two-files|text 1 stderr 一つだけ|/|pokorin 一.mogu 二.mogu"
)

for row in "${TABLE[@]}"; do
    IFS='|' read -r name check folder command <<<"$row"
    read -r -a words <<<"$command"
    read -r kind a b c <<<"$check"
    case $kind in
    game)
        launch "$name" "$folder" "${words[@]}"
        expect_game "$name" "$a" "$b" "$c"
        ;;
    not-found)
        launch "$name" "$folder" "${words[@]}"
        expect_not_found "$name"
        ;;
    made)
        # The file as it was named: a game's own, or the defaults for a new one.
        if [ -e "$a" ]; then cp "$a" "$X11_WORK/expected.mogu"; else cp "$b" "$X11_WORK/expected.mogu"; fi
        MADE_FOLDER=$(entries "$(dirname "$a")")
        launch "$name" "$folder" "${words[@]}"
        expect_made "$name" "$a" "$X11_WORK/expected.mogu"
        ;;
    text) expect_text "$name" "$a" "$b" "$c" "${words[@]}" ;;
    headless) HEADLESS=1 expect_text "$name" "$a" "$b" "$c" "${words[@]}" ;;
    esac
    echo "ok: $name"
done
echo "command line passed"
