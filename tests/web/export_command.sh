#!/usr/bin/env bash
# pyokora --export-web as a shell user types it, with no display at all: the
# page goes beside the game under its name, or where named, and its path is
# printed, with a line on standard error for each picture left out or taken
# from outside the game's folder; a file that is no game, or a page that
# cannot or may not be written (a link, a folder's name), is told in Japanese
# with a non-zero status, and nothing is written.
# usage: export_command.sh KIT_DIR
set -euo pipefail
kit=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mogu-export.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8

mkdir games
printf '[data]\r\nmogu=1\r\ntitle=%s\r\n' "共有するゲーム" | iconv -f UTF-8 -t CP932 >"games/共有.mogu"
printf '[data]\r\nmogu=0\r\n' >games/not-a-game.mogu

out=$("$kit/pyokora" --export-web games/共有.mogu) || fail "the export ended with status $?"
[ "$out" = "$work/games/共有.html" ] || fail "printed \"$out\", not the page's path"
grep -q '<title>共有するゲーム</title>' "games/共有.html" || fail "the page does not carry the game's title"

mkdir pages
out=$(cd pages && "$kit/pyokora" --export-web -- ../games/共有.mogu -named.html) || fail "the named export ended with $?"
[ "$out" = "$work/pages/-named.html" ] || fail "printed \"$out\" for a page named after --"
cmp -s "games/共有.html" "pages/-named.html" || fail "the same game gave two different pages"

# An old page in the way is replaced whatever it held, even one larger than
# any game file may be (sparse, so it costs no disk).
truncate -s 100M pages/old.html
out=$("$kit/pyokora" --export-web games/共有.mogu pages/old.html) || fail "the export over a large old page ended with $?"
cmp -s "games/共有.html" pages/old.html || fail "the large old page was not replaced by the game's page"

# A game made on Windows, its folder, its name and its picture's name in code
# page 932 bytes: the page goes beside it under its own bytes, and carries the
# picture found under that name.
sofuto=$(printf '\x83\x5c\x83\x74\x83\x67') mogura=$(printf '\x82\xe0\x82\xae\x82\xe7')
mkdir "$sofuto"
cp "$kit/mogu.ico" "$sofuto/$mogura.ico"
printf '[data]\r\nmogu=1\r\nmname=%s.ico\r\n' "$mogura" >"$sofuto/$mogura.mogu"
out=$("$kit/pyokora" --export-web "$sofuto/$mogura.mogu") || fail "the code page 932 game's export ended with $?"
[ "$out" = "$work/$sofuto/$mogura.html" ] || fail "printed another path for the code page 932 game's page"
grep -q '"mole":"data:image/png;base64,' "$sofuto/$mogura.html" || fail "the page lacks the picture named in code page 932"

out=$("$kit/pyokora" --export-web=games/共有.mogu pages/equals.html) || fail "--export-web=GAME ended with $?"
cmp -s "games/共有.html" pages/equals.html || fail "--export-web=GAME gave another page"

# A picture named the Windows way from outside the game's folder goes in and
# is named; one that is missing is named as left out; the page is written.
mkdir -p games/sub
cp "$kit/mogu.ico" games/outside.ico
printf '[data]\r\nmogu=1\r\nmname=..\\outside.ico\r\naname=missing.png\r\n' >games/sub/named.mogu
err=$("$kit/pyokora" --export-web games/sub/named.mogu 2>&1 >/dev/null) || fail "the export with notes ended with $?"
[[ "$err" == *"画像「..\outside.ico」は、ゲームのフォルダの外にある\"$work/games/outside.ico\"から入れました。"* ]] \
    || fail "the picture from outside was not named: \"$err\""
[[ "$err" == *"画像「missing.png」は見つからないため、ページに入れていません。"* ]] \
    || fail "the missing picture was not named: \"$err\""
[ -s games/sub/named.html ] || fail "the page with notes was not written"

refused() {
    local expected=$1 status=0 err
    shift
    err=$("$kit/pyokora" --export-web "$@" 2>&1 >/dev/null) || status=$?
    [ "$status" -ne 0 ] || fail "$* was exported"
    [[ "$err" == *"$expected"* ]] || fail "$* said \"$err\", not \"$expected\""
}
refused "not-a-game.mogu: ポコリンのiniファイルではありません。" games/not-a-game.mogu
refused "missing.mogu: ファイルが見つかりません。" games/missing.mogu
refused "保存先のフォルダが見つかりません" games/共有.mogu no/such/folder/page.html
refused "使い方: pyokora --export-web ゲームファイル [ページ]"
# The export changes only the page it names: never what a link leads to,
# and never a file for a name that ends in "/".
echo "notes" >notes.txt
ln -s ../notes.txt games/linked.html
refused "はシンボリックリンクで、\"../notes.txt\"を指しています。" games/共有.mogu games/linked.html
[ "$(cat notes.txt)" = notes ] && [ -L games/linked.html ] || fail "the export wrote through a link"
refused "は末尾が「/」で、フォルダを指す名前です。" games/共有.mogu pages/PAGE.html/
[ ! -e pages/PAGE.html ] || fail "a page named with a closing / was written"
cp games/共有.mogu games/kept.mogu
refused "はゲームファイルそのものです。" games/kept.mogu games/kept.mogu
cmp -s games/共有.mogu games/kept.mogu || fail "the export wrote over its own game"
[ ! -e games/not-a-game.html ] && [ ! -e games/missing.html ] && [ ! -e no ] || fail "a refused export wrote a file"
echo "export command checked"
