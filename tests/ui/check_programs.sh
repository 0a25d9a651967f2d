#!/usr/bin/env bash
# The programs start without the audio libraries (only the sound module beside
# the launcher links them) and carry no run-time search path with an empty
# entry, which would make the loader try the current folder for every library.
# usage: check_programs.sh KIT_DIR SOUND_MODULE_FILE_NAME
set -euo pipefail
kit=$1
module=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$kit/$module" ] || fail "no sound module $kit/$module"
readelf -d "$kit/$module" | grep -q 'NEEDED.*libQt6Multimedia' || fail "$module does not link Qt Multimedia"
for program in pyokora pokorin; do
    dynamic=$(readelf -d "$kit/$program")
    if grep -q 'NEEDED.*libQt6Multimedia' <<<"$dynamic"; then fail "$program links Qt Multimedia"; fi
    path=$(sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p' <<<"$dynamic")
    case ":$path:" in
    *::*) [ -z "$path" ] || fail "$program has an empty entry in its search path [$path]" ;;
    esac
done
echo "programs checked"
