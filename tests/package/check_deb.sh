#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules as Debian ships a
# game (section games, the commands in /usr/games with manual pages in section
# 6, no maintainer scripts, hardened programs), lintian says nothing of it but
# information, its dependencies are met here, and installed by dpkg into a
# scratch root it is a working kit: the installed launcher opens the sample game.
# usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/x11.sh"

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$X11_WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
    done
    exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/mogukit_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$X11_WORK/cpack.log" 2>&1) || fail "cpack did not build the package"
[ -f "$deb" ] || fail "no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mogukit ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
[[ "$(field Maintainer)" == *"<packages@example.org>" ]] || fail "maintainer $(field Maintainer)"
[ "$(field Section)" = games ] || fail "section $(field Section), not games"
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vxE 'control|md5sums|conffiles|' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts or other control files: $scripts"
# The libraries come from dpkg-shlibdeps, with the versions it found.
for library in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6; do
    [[ "$(field Depends)" =~ (^|, )$library\ \(\>= ]] || fail "no versioned dependency on $library: $(field Depends)"
done
dpkg-checkbuilddeps -d "$(field Depends)" /dev/null >"$X11_WORK/depends.log" 2>&1 ||
    fail "the package's dependencies are not met here"

# Nothing but information, and no information on hardening either.
lintian --fail-on error,warning --display-info "$deb" >"$X11_WORK/lintian.log" 2>&1 ||
    fail "lintian reports errors or warnings"
! grep -E '^[EW]: |^I: .*hardening-' "$X11_WORK/lintian.log" || fail "lintian reports the above"
# Lintian sees checked calls only where the compiler could not prove a
# buffer's bounds: every source of the build must be compiled with them.
unfortified=$(grep '"command":' "$build/compile_commands.json" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
[ "$unfortified" = 0 ] || fail "$unfortified sources are compiled without _FORTIFY_SOURCE"

# dpkg --root into an empty database: the package's own files only, no chroot
# needed (it has no maintainer scripts); fakeroot lets an ordinary user run it.
root="$X11_WORK/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
: >"$root/var/lib/dpkg/status"
fakeroot dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless -i "$deb" \
    >"$X11_WORK/dpkg.log" 2>&1 || fail "dpkg did not install the package"
dpkg --root="$root" --status mogukit | grep -q '^Status: install ok installed' || fail "dpkg lists no installed mogukit"
kit=usr/lib/games/mogukit
for file in $kit/pyokora $kit/pokorin $kit/mogu_sound.so $kit/sample.mogu usr/share/applications/pyokora.desktop \
            usr/share/mime/packages/mogu-game.xml usr/share/icons/hicolor/32x32/apps/pyokora.png \
            usr/share/man/man6/pyokora.6.gz usr/share/man/man6/pokorin.6.gz \
            usr/share/man/ja/man6/pyokora.6.gz usr/share/man/ja/man6/pokorin.6.gz usr/share/doc/mogukit/copyright; do
    [ -e "$root/$file" ] || fail "the installed package has no /$file"
done
# The launcher opens game files by default through the system-wide list, a
# file the package keeps as the administrator's; the applications folder's
# list belongs to other packages.
grep -qx 'application/x-mogu-game=pyokora.desktop;' "$root/etc/xdg/mimeapps.list" ||
    fail "the package names no default program for game files"
dpkg --root="$root" --status mogukit | grep -q '^ /etc/xdg/mimeapps.list ' || fail "/etc/xdg/mimeapps.list is no conffile"
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mkdir "$X11_WORK/no-config"
mime=$(env -i PATH="$root/usr/games:/usr/bin:/bin" XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$X11_WORK/no-config" \
    XDG_CONFIG_HOME="$X11_WORK/no-config" XDG_CONFIG_DIRS="$root/etc/xdg" gio mime application/x-mogu-game 2>/dev/null)
grep -qE '^Default application for .*: pyokora\.desktop$' <<<"$mime" || fail "the launcher is not the default: $mime"
[ ! -e "$root/usr/share/applications/mimeapps.list" ] || fail "the package ships /usr/share/applications/mimeapps.list"
[ ! -e "$root/usr/bin" ] || fail "the package puts commands in /usr/bin: $(ls "$root/usr/bin")"
# The commands lead to the programs' real files, beside which they find their own.
for program in pyokora pokorin; do
    [ "$(readlink -f "$root/usr/games/$program")" = "$root/$kit/$program" ] ||
        fail "/usr/games/$program does not lead to /$kit/$program"
done
# What the menus and the software centre start is a command of the package.
for entry in "$root"/usr/share/applications/*.desktop; do
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -e "$root/usr/games/$command" ] || fail "$(basename "$entry") starts $command, which is not in /usr/games"
done
for command in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$root"/usr/share/metainfo/*.metainfo.xml); do
    [ -e "$root/usr/games/$command" ] || fail "the metainfo names $command, which is not in /usr/games"
done
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the desktop entries do not validate"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >"$X11_WORK/appstream.log" 2>&1 ||
    fail "the metainfo does not validate"

x11_start
cd "$X11_WORK"
x11_spawn "$X11_WORK/pyokora.log" "$root/usr/games/pyokora" "$root/$kit/sample.mogu"
x11_wait_window "もぐらたたき" 20 >/dev/null || fail "the installed launcher did not open the sample game"
echo "package check passed: $deb"
