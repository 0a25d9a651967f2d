#!/usr/bin/env bash
# Shared set-up for run.sh, test.sh and package.sh: install the missing Debian
# packages named in the lists given, then configure and build into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# listed_packages LIST...: the packages the lists name, one a line.
listed_packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$@"
}

missing_packages() {
    local pkg
    for pkg in $(listed_packages "$@"); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
            echo "$pkg"
        fi
    done
}

# install_packages LIST...
install_packages() {
    local missing
    missing=$(missing_packages "$@" | tr '\n' ' ')
    [ -n "${missing// /}" ] || return 0
    echo "Installing: $missing"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

# build [-DNAME=VALUE...] [TARGET...]: configures build/ and builds the targets
# named with what they need, or everything when none is named. An option given
# here stays in build/'s cache, so a later build without it keeps it.
build() {
    local dir="$root/build" options=() targets=() argument
    for argument in "$@"; do
        case "$argument" in
        -D*) options+=("$argument") ;;
        *) targets+=(--target "$argument") ;;
        esac
    done
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
