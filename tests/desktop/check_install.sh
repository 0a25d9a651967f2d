#!/usr/bin/env bash
# An install into a temporary prefix (not a system one: commands in bin) is a
# working kit: the files are where the desktop and man look for them, they
# pass the validators, and the launcher started as its .desktop file starts it
# opens the game it is given at once.
# usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/x11.sh"

prefix="$X11_WORK/prefix"
DESTDIR= cmake --install "$build" --prefix "$prefix" >"$X11_WORK/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }

kit=$(dirname "$(readlink -f "$prefix/bin/pyokora")")
[ "$(readlink -f "$prefix/bin/pokorin")" = "$kit/pokorin" ] || fail "bin/pokorin does not lead to the kit folder"
case "$kit" in "$prefix"/lib*/mogukit) ;; *) fail "kit folder $kit is not under the prefix's lib directory" ;; esac
for file in pyokora pokorin mogu_sound.so mogu.ico kihon.ico '!!.wav' sample.mogu; do
    [ -f "$kit/$file" ] || fail "missing $kit/$file"
done
for page in man6/pyokora man6/pokorin ja/man6/pyokora ja/man6/pokorin; do
    [ -f "$prefix/share/man/$page.6.gz" ] || fail "missing manual page $page"
done
for icon in apps/pyokora apps/pokorin mimetypes/application-x-mogu-game; do
    [ -f "$prefix/share/icons/hicolor/32x32/$icon.png" ] || fail "missing icon $icon"
done

desktop-file-validate "$prefix"/share/applications/pyokora.desktop "$prefix"/share/applications/pokorin.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >"$X11_WORK/appstream.log" ||
    { cat "$X11_WORK/appstream.log" >&2; fail "metainfo does not validate"; }
update-mime-database "$prefix/share/mime"
grep -q '^application/x-mogu-game:\*\.mogu$' "$prefix/share/mime/globs" || fail "*.mogu is not registered"
grep -q '^application/x-mogu-game text/plain$' "$prefix/share/mime/subclasses" ||
    fail "the game type is no subclass of text/plain"

# Start the launcher the way the desktop does: the Exec line with %f replaced
# by the file, from a folder that is not the kit's.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/pyokora.desktop")
[ "$exec_line" = "pyokora %f" ] || fail "unexpected Exec line: $exec_line"
x11_start
cd "$X11_WORK"
PATH="$prefix/bin:$PATH" x11_spawn "$X11_WORK/pyokora.log" pyokora "$kit/sample.mogu"
x11_wait_window "もぐらたたき" 20 >/dev/null || { cat "$X11_WORK/pyokora.log" >&2; fail "the sample game did not open"; }
echo "install check passed"
