#!/usr/bin/env bash
# Installs what is missing (packages.txt, packages-deb.txt), builds what the
# package holds (not the tests), and makes the Debian package
# build/mogukit_VERSION_ARCH.deb from the install rules, dated by the last
# commit (or SOURCE_DATE_EPOCH when set).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
install_packages "$root/packages.txt" "$root/packages-deb.txt"
build mogu_installable
cd "$root/build"
cpack -G DEB
