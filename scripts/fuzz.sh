#!/usr/bin/env bash
# Builds the settings fuzzer with clang and runs it for a bounded time on a
# copy of the seed corpus; the committed corpus is never written to.
# FUZZ_SECONDS (default 60) sets the time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-60}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DMOGU_FUZZ=ON -DMOGU_BUILD_UI=OFF -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_profile --parallel "$(nproc)"

run="$build/run"
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artefacts"
cp "$root"/tests/fuzz/corpus/* "$run/corpus/"
# The file the maker writes with every default, as the build generates it.
if [ -f "$root/build/kit/sample.mogu" ]; then cp "$root/build/kit/sample.mogu" "$run/corpus/"; fi

echo "fuzz: running fuzz_profile for ${seconds} s"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_profile" "$run/corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$run/artefacts/" -print_final_stats=1 >"$run/fuzz.log" 2>&1 || status=$?
tail -n 20 "$run/fuzz.log"
if [ "$status" -ne 0 ]; then
    echo "fuzz: FAILED (exit $status); inputs that failed are in $run/artefacts, the log is $run/fuzz.log"
    exit 1
fi
echo "fuzz: passed, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/fuzz.log" | grep -o '[0-9]*$') inputs in ${seconds} s, no crash, leak or hang"
