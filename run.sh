#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher (or the maker: ./run.sh pokorin).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/setup.sh"
install_packages
build
program=${1:-pyokora}
case "$program" in
    pyokora|pokorin) ;;
    *) echo "usage: $0 [pyokora|pokorin]" >&2; exit 2 ;;
esac
shift || true
exec "$root/build/kit/$program" "$@"
