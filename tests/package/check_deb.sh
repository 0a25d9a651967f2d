#!/usr/bin/env bash
# The kit as a user gets it, from the sources and as the Debian package.
# - The sources exported as `git archive` exports them (files 0664, here
#   under umask 002) build and install as the README says: ./run.sh builds
#   the launcher, and the install command then installs and registers the
#   whole kit for a player (tests/desktop/check_install.sh).
# - CPack builds the package from the install rules as Debian ships a game
#   (section games, the commands in /usr/games with manual pages in section
#   6, no maintainer scripts, no file in /etc, hardened programs), dated by
#   the last commit; the export's package is the same bytes as BUILD_DIR's,
#   lintian says nothing of it but information, and its dependencies are
#   met here.
# - dpkg installs it over an older build, installs it again and purges it in
#   scratch roots, with and without an administrator's
#   /etc/xdg/mimeapps.list, never asking a question: the administrator's
#   list stays byte for byte, the desktop opens games with the launcher
#   unless that list says otherwise, the installed launcher opens the sample
#   game, and the purge leaves none of the package's files.
# usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
source "$here/../e2e/x11.sh"

# The working tree, untracked files that are not ignored included, exported
# as `git archive` exports a commit; neither the index nor a branch changes.
index="$X11_WORK/index"
GIT_INDEX_FILE="$index" git -C "$source_root" add --all
tree=$(GIT_INDEX_FILE="$index" git -C "$source_root" write-tree)
src="$X11_WORK/src"
mkdir "$src"
git -C "$source_root" archive "$tree" | (umask 002 && tar -x -C "$src")
[ "$(stat -c %a "$src/README.md")" = 664 ] || fail "the export's files are not 0664"
# The export is built by the generator that built BUILD_DIR, so the two
# packages compared below differ only in where their sources came from.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
(cd "$src" && umask 002 && CMAKE_GENERATOR=$generator ./run.sh pyokora --version) >"$X11_WORK/run.log" 2>&1 ||
    fail "./run.sh pyokora --version failed in the exported sources"
(umask 002 && "$source_root/tests/desktop/check_install.sh" "$src/build") >"$X11_WORK/install.log" 2>&1 ||
    fail "the personal install from the exported sources does not work"

# One package from BUILD_DIR, dated by the last commit unless told, and one
# from the export under umask 002, told that date: the same bytes.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="mogukit_${version}_$(dpkg --print-architecture).deb"
deb="$build/$name"
date=$(git -C "$source_root" log -1 --format=%ct)
rm -f "$deb" "$src/build/$name"
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB >"$X11_WORK/cpack.log" 2>&1) || fail "cpack did not build the package"
[ -f "$deb" ] || fail "no $deb"
(cd "$src/build" && umask 002 && SOURCE_DATE_EPOCH=$date cpack -G DEB >"$X11_WORK/cpack-export.log" 2>&1) ||
    fail "cpack did not build the package from the exported sources"
cmp "$deb" "$src/build/$name" >"$X11_WORK/cmp.log" 2>&1 || fail "two builds of one commit give different packages"
dates=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v | awk '{print $4 " " $5}' | sort -u)
[ "$dates" = "$(date -u -d "@$date" '+%Y-%m-%d %H:%M:%S')" ] || fail "the package's files are not dated by the last commit: $dates"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mogukit ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
[[ "$(field Maintainer)" == *"<packages@example.org>" ]] || fail "maintainer $(field Maintainer)"
[ "$(field Section)" = games ] || fail "section $(field Section), not games"
# Control files: no maintainer scripts and no conffiles, whose question could stop an install.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vxE 'control|md5sums|' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts or other control files: $scripts"
etc=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep '^\./etc/' || true)
[ -z "$etc" ] || fail "the package has files in /etc: $etc"
# The libraries come from dpkg-shlibdeps, with the versions it found.
for library in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6; do
    [[ "$(field Depends)" =~ (^|, )$library\ \(\>= ]] || fail "no versioned dependency on $library: $(field Depends)"
done
dpkg-checkbuilddeps -d "$(field Depends)" /dev/null >"$X11_WORK/depends.log" 2>&1 ||
    fail "the package's dependencies are not met here"

# Nothing but information, and no information on hardening either, for the
# package built from the export (the same bytes). Lintian sees checked calls
# only where the compiler could not prove a buffer's bounds, so a program all
# of whose calls it proved (the maker, since its number texts need no printf)
# is told to have none: what stands for them is that every source of the
# build is compiled with them, checked below.
lintian --fail-on error,warning --display-info "$src/build/$name" >"$X11_WORK/lintian.log" 2>&1 ||
    fail "lintian reports errors or warnings"
! grep -E '^[EW]: |^I: .*hardening-' "$X11_WORK/lintian.log" | grep -v 'hardening-no-fortify-functions' ||
    fail "lintian reports the above"
unfortified=$(grep '"command":' "$build/compile_commands.json" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
[ "$unfortified" = 0 ] || fail "$unfortified sources are compiled without _FORTIFY_SOURCE"

# The build before this one, for the upgrade: an older version whose menu
# entries had the programs' names.
old="$X11_WORK/old"
dpkg-deb --raw-extract "$deb" "$old"
sed -i "s/^Version: .*/Version: $version~old/" "$old/DEBIAN/control"
for entry in org.example.mogukit:pyokora org.example.mogukit.pokorin:pokorin; do
    mv "$old/usr/share/applications/${entry%:*}.desktop" "$old/usr/share/applications/${entry#*:}.desktop"
    sed -i "s|usr/share/applications/${entry%:*}\.desktop\$|usr/share/applications/${entry#*:}.desktop|" "$old/DEBIAN/md5sums"
done
dpkg-deb --root-owner-group --build "$old" "$X11_WORK/old.deb" >/dev/null

# dpkg --root into an empty database: the package's own files only, no chroot
# needed (it has no maintainer scripts); fakeroot lets an ordinary user run
# it. Nothing answers a question: one would end the install.
dpkg_in() {
    local root=$1
    shift
    fakeroot dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless "$@" \
        </dev/null >>"$X11_WORK/dpkg.log" 2>&1
}
# What the system's triggers do after dpkg, then the program the desktop
# opens a game with, asked as a desktop built on GLib asks.
opener() {
    local root=$1
    mkdir -p "$root/usr/share/mime" "$root/usr/share/applications"
    update-mime-database "$root/usr/share/mime" >>"$X11_WORK/triggers.log" 2>&1
    update-desktop-database "$root/usr/share/applications" >>"$X11_WORK/triggers.log" 2>&1
    env -i PATH="$root/usr/games:/usr/bin:/bin" XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$X11_WORK/none" \
        XDG_CONFIG_HOME="$X11_WORK/none" XDG_CONFIG_DIRS="$root/etc/xdg" gio mime application/x-mogu-game 2>/dev/null |
        sed -n 's/^Default application for .*: //p'
}
# The administrator's list in /etc/xdg before the package comes, by the
# rows below: none, one for other types, one that names the maker for games.
admin_list() {
    case $1 in
    other) printf '[Default Applications]\ntext/plain=org.example.Editor.desktop;\n\n[Added Associations]\ntext/plain=org.example.Viewer.desktop;\n' ;;
    maker) printf '# The maker opens games here.\n[Default Applications]\napplication/x-mogu-game=org.example.mogukit.pokorin.desktop;\n' ;;
    esac
}
unchanged() {
    if [ -s "$X11_WORK/list-$case" ]; then
        cmp -s "$X11_WORK/list-$case" "$root/etc/xdg/mimeapps.list" || fail "$case: the administrator's list changed $1"
    else
        [ ! -e "$root/etc/xdg/mimeapps.list" ] || fail "$case: /etc/xdg/mimeapps.list appeared $1"
    fi
}
mkdir "$X11_WORK/none"
kit=usr/lib/games/mogukit
x11_start
cd "$X11_WORK"
# Each row: the administrator's list and the program that then opens game files.
while read -r case opens <&3; do
    root="$X11_WORK/root-$case"
    mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/etc/xdg"
    : >"$root/var/lib/dpkg/status"
    admin_list "$case" >"$X11_WORK/list-$case"
    [ ! -s "$X11_WORK/list-$case" ] || cp "$X11_WORK/list-$case" "$root/etc/xdg/mimeapps.list"

    dpkg_in "$root" -i "$X11_WORK/old.deb" || fail "$case: dpkg did not install the older build"
    dpkg_in "$root" -i "$deb" || fail "$case: dpkg did not upgrade the older build"
    [ ! -e "$root/usr/share/applications/pyokora.desktop" ] || fail "$case: the older build's menu entry stays"
    dpkg_in "$root" -i "$deb" || fail "$case: dpkg did not install the package again"
    dpkg --root="$root" --status mogukit | grep -q '^Status: install ok installed' || fail "$case: dpkg lists no installed mogukit"
    unchanged "on installing"
    [ "$(opener "$root")" = "$opens" ] || fail "$case: game files open with '$(opener "$root")', not $opens"

    if [ "$case" = none ]; then
        for file in $kit/pyokora $kit/pokorin $kit/mogu_sound.so $kit/sample.mogu \
                    usr/share/applications/org.example.mogukit.desktop usr/share/mime/packages/mogu-game.xml \
                    usr/share/icons/hicolor/32x32/apps/pyokora.png usr/share/man/man6/pyokora.6.gz \
                    usr/share/man/man6/pokorin.6.gz usr/share/man/ja/man6/pyokora.6.gz \
                    usr/share/man/ja/man6/pokorin.6.gz usr/share/doc/mogukit/copyright; do
            [ -e "$root/$file" ] || fail "the installed package has no /$file"
        done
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
        x11_spawn "$X11_WORK/pyokora.log" "$root/usr/games/pyokora" "$root/$kit/sample.mogu"
        x11_wait_window "もぐらたたき" 20 >/dev/null || fail "the installed launcher did not open the sample game"
    fi

    dpkg_in "$root" --purge mogukit || fail "$case: dpkg did not purge the package"
    unchanged "on purging"
    [ -z "$(opener "$root")" ] || fail "$case: game files still open with $(opener "$root") after the purge"
    left=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v -e '/$' -e '^$' |
        while read -r file; do [ ! -e "$root/$file" ] && [ ! -L "$root/$file" ] || echo "/$file"; done)
    [ -z "$left" ] || fail "$case: the purge leaves $left"
done 3<<'EOF'
none org.example.mogukit.desktop
other org.example.mogukit.desktop
maker org.example.mogukit.pokorin.desktop
EOF
echo "package check passed: $deb"
