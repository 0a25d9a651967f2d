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

# Both programs take game files, and the launcher is the one that opens them
# (the maker's file sorts first, so without the default the desktop would
# pick it); asked as a desktop built on GLib asks, with only this prefix.
for program in pyokora pokorin; do
    grep -qx 'MimeType=application/x-mogu-game;' "$prefix/share/applications/$program.desktop" ||
        fail "$program.desktop does not take game files"
done
update-desktop-database "$prefix/share/applications"
mkdir "$X11_WORK/no-config"
mime=$(env -i PATH="$prefix/bin:/usr/bin:/bin" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$X11_WORK/no-config" \
    XDG_CONFIG_HOME="$X11_WORK/no-config" XDG_CONFIG_DIRS="$X11_WORK/no-config" gio mime application/x-mogu-game)
grep -qE '^Default application for .*: pyokora\.desktop$' <<<"$mime" || fail "the launcher is not the default: $mime"
grep -qxP '\tpokorin\.desktop' <<<"$mime" || fail "the maker is not offered for game files: $mime"

# Start the launcher the way the desktop does: the Exec line with %f replaced
# by the file, from a folder that is not the kit's.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/pyokora.desktop")
[ "$exec_line" = "pyokora %f" ] || fail "unexpected Exec line: $exec_line"
[ "$(sed -n 's/^Exec=//p' "$prefix/share/applications/pokorin.desktop")" = "pokorin %f" ] ||
    fail "the maker's Exec line takes no file"
x11_start
cd "$X11_WORK"
PATH="$prefix/bin:$PATH" x11_spawn "$X11_WORK/pyokora.log" pyokora "$kit/sample.mogu"
x11_wait_window "もぐらたたき" 20 >/dev/null || { cat "$X11_WORK/pyokora.log" >&2; fail "the sample game did not open"; }
echo "install check passed"
