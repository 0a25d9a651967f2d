#!/usr/bin/env bash
# The rules' native build and their WebAssembly build, the one the page runs,
# print the same results for one table of rule inputs (web/core/ruletable.cpp).
# usage: core_agrees.sh NATIVE_TABLE WASM_TABLE_JS
set -euo pipefail
source "$(dirname "$0")/../support/skip.sh"
node=$(command -v node || command -v nodejs || true)
[ -n "$node" ] || skip_or_fail "no node to run the WebAssembly build"
native=$("$1")
wasm=$("$node" "$2")
lines=$(wc -l <<<"$native")
[ "$lines" -ge 100 ] || { echo "FAIL: the native table printed only $lines lines" >&2; exit 1; }
if [ "$native" != "$wasm" ]; then
    echo "FAIL: the two builds differ (< native, > WebAssembly):" >&2
    diff <(printf '%s\n' "$native") <(printf '%s\n' "$wasm") >&2 || true
    exit 1
fi
echo "the native and WebAssembly builds agree on $lines lines of rules"
