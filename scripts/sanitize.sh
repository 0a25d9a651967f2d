#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the tests there once (not the end-to-end suite or benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"

# The web page's rules are no native code: the main build's WebAssembly is taken as it is.
source "$root/scripts/webcore.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMOGU_SANITIZE=ON -DMOGU_BUILD_TESTS=ON -DMOGU_WERROR=ON "${web_core[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
if ctest --output-on-failure --parallel "$(nproc)" -LE 'e2e|bench'; then
    echo "sanitize: passed, every test clean under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer"
else
    echo "sanitize: FAILED, see the sanitizer reports above (build in $build)"
    exit 1
fi
