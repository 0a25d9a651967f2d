#!/usr/bin/env bash
# A game from the maker to the launcher, all by clicks and typing in a real X
# server: the maker walks every page with its defaults and writes
# "pokorin.mogu"; a second walk types other colours, a short round and a moved
# hole; the launcher opens that file through its open dialog, shows it, plays
# a round in which the mole is found on screen and hit, ends it with the score
# message (the round kept as the game's best), and then shows the defaults of
# the first file loaded on top.
# usage: make_and_play.sh KIT_DIR ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/e2e.sh" "$@"

# The 23 entries with the maker's defaults, in the order it writes them.
readonly DEFAULTS=(
    mname=mogu.ico aname=kihon.ico 'wcolor=&H00008000&' 'mcolor=&H0000FF00&' 'fontcolor=&H00FFFFFF&'
    'backcolor=&H00000000&' point=5 time=60 title=もぐらたたき hp=なし sakusya=ZUKU mogu=1 msp=500
    x1=16 y1=16 x2=72 y2=16 x3=128 y3=16 x4=40 y4=64 x5=96 y5=64
)

# expected_file FILE [KEY=VALUE ...]: the file the maker writes from the
# defaults with the given entries changed: CRLF lines in code page 932.
expected_file() {
    local out=$1 entry change
    shift
    local lines=("[data]")
    for entry in "${DEFAULTS[@]}"; do
        for change in "$@"; do
            [ "${change%%=*}" = "${entry%%=*}" ] && entry=$change
        done
        lines+=("$entry")
    done
    printf '%s\r\n' "${lines[@]}" | iconv -f UTF-8 -t CP932 >"$out"
}

expect_file() {
    local made=$1 expected=$2
    [ -f "$made" ] || fail "the maker wrote no $made"
    if ! cmp -s "$made" "$expected"; then
        echo "expected:" >&2
        iconv -f CP932 -t UTF-8 "$expected" | cat -A >&2
        echo "written:" >&2
        iconv -f CP932 -t UTF-8 "$made" | cat -A >&2 || od -c "$made" >&2
        fail "$made does not hold what was entered"
    fi
}

# The maker's road through every page, detail pages included: each page and
# the client position of the button that leads on.
readonly MAKER_ROAD=(
    "Form1 76 88" "Form2 100 88" "Form3 100 88" "Form4 100 88" "Form5 100 88" "Form6 100 88"
    "Form7 100 88" "Form10 100 88" "Form11 100 88" "Form12 164 64" "Form13 100 88"
)
readonly CREATE_BUTTON="100 88" MAKER_END_BUTTON="168 88"

page_click() {
    x11_click $((PAGE_X + $1)) $((PAGE_Y + $2))
}

# maker_walk NAME [PAGE:X,Y=TEXT ...]: starts the maker, walks its pages,
# typing TEXT over the field at client X,Y of PAGE on the way, presses
# "ファイルを作成", closes the message and presses "終了".
maker_walk() {
    local walk=$1
    shift
    local before="$X11_WORK/page-before.png" page pages step name x y edit
    x11_grab "$before" "$PAGE_GEOMETRY"
    x11_spawn "$X11_WORK/maker-$walk.log" "$KIT/pokorin"
    local maker=$X11_LAST_PID
    page=$(x11_wait_new_window '^ポコリン$') || fail "the maker's first page did not appear"
    pages=("$page")
    for step in "${MAKER_ROAD[@]}"; do
        read -r name x y <<<"$step"
        wait_painted "$PAGE_GEOMETRY" "$before"
        for edit in "$@"; do
            [[ $edit =~ ^([^:]+):([0-9]+),([0-9]+)=(.*)$ ]] || fail "bad edit $edit"
            [ "${BASH_REMATCH[1]}" = "$name" ] || continue
            local text=${BASH_REMATCH[4]}
            page_click "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}"
            x11_focus "$page" || fail "$name took no keyboard input"
            xdotool key ctrl+a
            xdotool type --delay 10 "$text"
        done
        shot "$walk-$name"
        x11_grab "$before" "$PAGE_GEOMETRY"
        page_click "$x" "$y"
        local next
        next=$(x11_wait_new_window '^ポコリン$' "${pages[@]}") || fail "no new page after $name"
        x11_wait_gone "$page" || fail "$name stayed after its button"
        page=$next
        pages+=("$page")
    done

    wait_painted "$PAGE_GEOMETRY" "$before"
    shot "$walk-Form8"
    page_click $CREATE_BUTTON
    # The message has the pages' caption; it is the window that is no page.
    local message
    message=$(x11_wait_new_window '^ポコリン$' "${pages[@]}") || fail "no message after ファイルを作成"
    wait_painted "$(x11_geometry "$message")"
    shot "$walk-created"
    close_message "$message"
    page_click $MAKER_END_BUTTON
    expect_exit "$maker" "the maker"
}

made="$KIT/pokorin.mogu"

maker_walk defaults
expected_file "$X11_WORK/defaults.mogu"
expect_file "$made" "$X11_WORK/defaults.mogu"
cp "$made" "$E2E_ARTEFACTS/defaults.mogu"

# Colours and a hole place of the game's own, so that what the board shows
# can only come from the file; a 5-second round keeps the run short and still
# gives the mole about nine turns to be hit.
readonly PURPLE='&H00C000C0&' YELLOW='&H0000FFFF&'
maker_walk changed "Form4:168,53=$PURPLE" "Form4:168,69=$YELLOW" "Form6:160,65=5" \
    "Form12:56,81=144" "Form12:104,81=72"
expected_file "$X11_WORK/changed.mogu" "wcolor=$PURPLE" "mcolor=$YELLOW" time=5 x3=144 y3=72
expect_file "$made" "$X11_WORK/changed.mogu"
cp "$made" "$E2E_ARTEFACTS/changed.mogu"

start_launcher
open_in_launcher "$made"
x11_wait_name "$BOARD" "もぐらたたき" || fail "the board's caption is not the game's title"

readonly HOLE_CENTRE=0,0,0 GRASS_TIP=142,224,112
readonly MOLE_CENTRE=102,36,19 # the dark red-brown face where the hole is black
board="$X11_WORK/board.png"

# expect_board NAME WINDOW_COLOUR FIELD_COLOUR "X Y"...: waits until the board
# shows the window and the field in those colours and a hole picture exactly
# at each place, told by its black centre and the light grass tip at its rim;
# a place given as "-X Y" must show bare field.
expect_board() {
    local name=$1 window=$2 field=$3 place x y i
    shift 3
    local checks=(226 10 "$window" 2 2 "$field")
    for place in "$@"; do
        read -r x y <<<"$place"
        if [ "${x:0:1}" = - ]; then
            checks+=($((-x + 16)) $((y + 16)) "$field")
        else
            checks+=($((x + 16)) $((y + 16)) "$HOLE_CENTRE" $((x + 15)) $((y + 6)) "$GRASS_TIP")
        fi
    done
    local points=() wanted=() seen wrong
    for ((i = 0; i < ${#checks[@]}; i += 3)); do
        points+=("${checks[i]}" "${checks[i + 1]}")
        wanted+=("${checks[i]},${checks[i + 1]}=${checks[i + 2]}")
    done
    local deadline=$((SECONDS + 10))
    while :; do
        x11_grab "$board" "$BOARD_GEOMETRY"
        mapfile -t seen < <(x11_pixels "$board" "${points[@]}")
        wrong=()
        for i in "${!wanted[@]}"; do
            [ "${seen[i]}" = "${wanted[i]#*=}" ] || wrong+=("${wanted[i]} but ${seen[i]}")
        done
        [ ${#wrong[@]} -eq 0 ] && break
        [ $SECONDS -lt $deadline ] || fail "the board does not show $name: ${wrong[*]}"
        sleep 0.05
    done
    shot "launcher-$name"
}

readonly HOLES=("16 16" "72 16" "144 72" "40 64" "96 64")
expect_board changed 192,0,192 255,255,0 "${HOLES[@]}" "-128 16"

# The field and the two displays before the round, to compare the reset with;
# the buttons' first column, which they overlap, is left out.
convert "$board" -crop 184x143+0+0 +repage "$X11_WORK/idle.png"
score_area="96x31+$((BOARD_X + 88))+$((BOARD_Y + 112))"
x11_grab "$X11_WORK/score-0.png" "$score_area"

board_click $START_BUTTON
centres=()
for hole in "${HOLES[@]}"; do
    read -r x y <<<"$hole"
    centres+=($((x + 16)) $((y + 16)))
done
# Moles move every 500 ms, so a click can come too late; try again until the
# score shows a hit or the round is over.
hit=
deadline=$((SECONDS + 15))
while [ -z "$hit" ]; do
    [ $SECONDS -lt $deadline ] || fail "no mole was hit during the round"
    if xdotool search --onlyvisible --name '^もぐらたたき$' | grep -qvx "$BOARD"; then
        fail "the round ended before the mole was hit"
    fi
    x11_grab "$board" "$BOARD_GEOMETRY"
    mapfile -t seen < <(x11_pixels "$board" "${centres[@]}")
    for i in "${!seen[@]}"; do
        [ "${seen[i]}" = "$MOLE_CENTRE" ] || continue
        board_click "${centres[2 * i]}" "${centres[2 * i + 1]}"
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            x11_grab "$X11_WORK/score.png" "$score_area"
            if ! x11_same "$X11_WORK/score.png" "$X11_WORK/score-0.png"; then
                hit=yes
                break
            fi
            sleep 0.05
        done
        break
    done
    sleep 0.02
done
shot launcher-hit

message=$(x11_wait_new_window '^もぐらたたき$' "$BOARD") || fail "no score message titled with the game's title"
wait_painted "$(x11_geometry "$message")"
shot launcher-score
close_message "$message"
# The round was kept as the game's best, in the user's data folder.
cut -d' ' -f2- "$XDG_DATA_HOME/pyokora/best-scores.txt" 2>/dev/null | grep -qxF "$(readlink -f "$made")" ||
    fail "the round was not kept in $XDG_DATA_HOME/pyokora/best-scores.txt"

# After the message the board is as before the round: five holes, the round
# length and a score of 0.
deadline=$((SECONDS + 10))
until x11_grab "$board" "$BOARD_GEOMETRY" && convert "$board" -crop 184x143+0+0 +repage "$X11_WORK/reset.png" &&
    x11_same "$X11_WORK/reset.png" "$X11_WORK/idle.png"; do
    [ $SECONDS -lt $deadline ] || fail "the board was not reset after the round"
    sleep 0.05
done
shot launcher-reset

# The maker's first file, loaded on top: the default colours and places.
cp "$E2E_ARTEFACTS/defaults.mogu" "$KIT/defaults.mogu"
open_in_launcher "$KIT/defaults.mogu"
expect_board defaults 0,128,0 0,255,0 "16 16" "72 16" "128 16" "40 64" "96 64" "-144 72"

board_click $END_BUTTON
expect_exit "$LAUNCHER_PID" "the launcher"
echo "make and play passed"
