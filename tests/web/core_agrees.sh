#!/usr/bin/env bash
# The rules' native build and their WebAssembly build, run through the page's
# own loader, print the same results for one table of rule inputs
# (web/core/ruletable.cpp).
# usage: core_agrees.sh NATIVE_TABLE CORE_SCRIPT WASM_TABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
node=$(command -v node || command -v nodejs || true)
[ -n "$node" ] || skip_or_fail "no node to run the WebAssembly build"
native=$("$1")
wasm=$("$node" "$here/ruletable.js" "$2" "$3")
lines=$(wc -l <<<"$native")
[ "$lines" -ge 100 ] || { echo "FAIL: the native table printed only $lines lines" >&2; exit 1; }
if [ "$native" != "$wasm" ]; then
    echo "FAIL: the two builds differ (< native, > WebAssembly):" >&2
    diff <(printf '%s\n' "$native") <(printf '%s\n' "$wasm") >&2 || true
    exit 1
fi
echo "the native and WebAssembly builds agree on $lines lines of rules"
