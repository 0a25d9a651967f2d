#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules, lintian finds no
# error in it, its dependencies are met here, and installed by dpkg into a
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
# The libraries come from dpkg-shlibdeps, with the versions it found.
for library in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6; do
    [[ "$(field Depends)" =~ (^|, )$library\ \(\>= ]] || fail "no versioned dependency on $library: $(field Depends)"
done
dpkg-checkbuilddeps -d "$(field Depends)" /dev/null >"$X11_WORK/depends.log" 2>&1 ||
    fail "the package's dependencies are not met here"

lintian --fail-on error "$deb" >"$X11_WORK/lintian.log" 2>&1 || fail "lintian reports errors"

# dpkg --root into an empty database: the package's own files only, no chroot
# needed (it has no maintainer scripts); fakeroot lets an ordinary user run it.
root="$X11_WORK/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
: >"$root/var/lib/dpkg/status"
fakeroot dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless -i "$deb" \
    >"$X11_WORK/dpkg.log" 2>&1 || fail "dpkg did not install the package"
dpkg --root="$root" --status mogukit | grep -q '^Status: install ok installed' || fail "dpkg lists no installed mogukit"
for file in usr/bin/pyokora usr/bin/pokorin usr/lib/mogukit/sample.mogu usr/share/applications/pyokora.desktop \
            usr/share/mime/packages/mogu-game.xml usr/share/icons/hicolor/32x32/apps/pyokora.png \
            usr/share/doc/mogukit/copyright; do
    [ -e "$root/$file" ] || fail "the installed package has no /$file"
done

x11_start
cd "$X11_WORK"
x11_spawn "$X11_WORK/pyokora.log" "$root/usr/bin/pyokora" "$root/usr/lib/mogukit/sample.mogu"
x11_wait_window "もぐらたたき" 20 >/dev/null || fail "the installed launcher did not open the sample game"
echo "package check passed: $deb"
