#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package
# build/mogukit_VERSION_ARCH.deb from the install rules.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
install_packages
build
cd "$root/build"
cpack -G DEB
