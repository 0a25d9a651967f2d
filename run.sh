#!/usr/bin/env bash
# Installs what building and running need and is missing (packages.txt),
# builds the launcher (or the maker: ./run.sh pokorin) with the files beside
# it, and starts it; tests and benchmarks are not built.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
program=${1:-pyokora}
case "$program" in
    pyokora|pokorin) ;;
    *) echo "usage: $0 [pyokora|pokorin] [ARGUMENT...]" >&2; exit 2 ;;
esac
shift || true
source "$root/scripts/setup.sh"
install_packages "$root/packages.txt"
build "$program"
exec "$root/build/kit/$program" "$@"
