#!/usr/bin/env bash
# A personal install, `cmake --install BUILD_DIR --prefix ~/.local` for a
# player whose home has a space in its name, over what an earlier install
# left there, is a working kit: the install builds whatever the build has not
# (after ./run.sh, only the launcher is built), the files are where the
# desktop and man look for them and pass the validators, the earlier menu
# entries go while the player's list of defaults stays, the install registers
# the file type itself, and right after it, with nothing else set up and the
# prefix's bin/ not on the PATH, the desktop opens a game with the launcher,
# which shows it.
# usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/x11.sh"

home="$X11_WORK/home of a player"
prefix="$home/.local"
applications="$prefix/share/applications"
# What an earlier install left: the menu entries under the programs' names,
# and the launcher named the default in a list, which is the player's now.
mkdir -p "$applications"
for program in pyokora pokorin; do
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%f\nIcon=%s\nMimeType=application/x-mogu-game;\n' \
        "$program" "$program" "$program" >"$applications/$program.desktop"
done
printf '[Default Applications]\napplication/x-mogu-game=pyokora.desktop;\n' >"$applications/mimeapps.list"
cp "$applications/mimeapps.list" "$X11_WORK/mimeapps.list"
DESTDIR= cmake --install "$build" --prefix "$prefix" >"$X11_WORK/install.log" 2>&1 ||
    fail "the install failed"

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

launcher="$applications/org.example.mogukit.desktop"
maker="$applications/org.example.mogukit.pokorin.desktop"
desktop-file-validate "$launcher" "$maker"
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >"$X11_WORK/appstream.log" ||
    fail "metainfo does not validate"
[ ! -e "$applications/pyokora.desktop" ] && [ ! -e "$applications/pokorin.desktop" ] ||
    fail "the earlier install's menu entries stay"
cmp -s "$X11_WORK/mimeapps.list" "$applications/mimeapps.list" || fail "the install changed the player's list of defaults"
# The menu entries start the commands by their whole path, quoted for the space.
[ "$(sed -n 's/^Exec=//p' "$launcher")" = "\"$prefix/bin/pyokora\" %f" ] ||
    fail "unexpected Exec line: $(grep ^Exec "$launcher")"
[ "$(sed -n 's/^Exec=//p' "$maker")" = "\"$prefix/bin/pokorin\" %f" ] ||
    fail "the maker's Exec line is $(grep ^Exec "$maker")"

# Registered by the install itself: *.mogu is a game, a kind of text, and
# both programs take it.
grep -q '^application/x-mogu-game:\*\.mogu$' "$prefix/share/mime/globs" || fail "*.mogu is not registered"
grep -q '^application/x-mogu-game text/plain$' "$prefix/share/mime/subclasses" ||
    fail "the game type is no subclass of text/plain"

# Asked as a desktop built on GLib asks, in the player's session: the
# prefix's share/ is the default XDG_DATA_HOME, and nothing of the machine's
# own folders (nor a package of the kit there) counts.
mkdir "$X11_WORK/none" "$X11_WORK/games"
desktop() {
    env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 DISPLAY="${DISPLAY:-}" XDG_DATA_DIRS="$X11_WORK/none" \
        XDG_CONFIG_DIRS="$X11_WORK/none" DBUS_SESSION_BUS_ADDRESS=disabled: GIO_USE_VFS=local "$@"
}
mime=$(desktop gio mime application/x-mogu-game)
grep -qE '^Default application for .*: org\.example\.mogukit\.desktop$' <<<"$mime" ||
    fail "the launcher is not the default: $mime"
grep -qxP '\torg\.example\.mogukit\.pokorin\.desktop' <<<"$mime" || fail "the maker is not offered for game files: $mime"

# Opened from the desktop, a game in a folder that is not the kit's shows
# in the launcher at once.
cp "$kit/sample.mogu" "$X11_WORK/games/"
x11_start
desktop gio open "$X11_WORK/games/sample.mogu" >"$X11_WORK/gio.log" 2>&1 || fail "gio open failed"
window=$(x11_wait_window "もぐらたたき" 20) || fail "the desktop did not open the game"
pid=$(xdotool getwindowpid "$window")
X11_PIDS+=("$pid")
[ "$(readlink -f "/proc/$pid/exe")" = "$kit/pyokora" ] || fail "the desktop started $(readlink -f "/proc/$pid/exe")"
echo "install check passed"
