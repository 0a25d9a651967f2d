#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time on a copy of
# its seed corpus; the committed corpora are never written to.
#   fuzz_profile: any bytes as a settings file, read and written (FUZZ_SECONDS, default 60);
#   fuzz_board: any bytes as a game file, opened by the real board offscreen
#               (FUZZ_BOARD_SECONDS, default 30);
#   fuzz_pictures: any bytes as a picture file, through the container check
#               alone (FUZZ_PICTURES_SECONDS, default 30), from seeds made here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
board_seconds=${FUZZ_BOARD_SECONDS:-30}
pictures_seconds=${FUZZ_PICTURES_SECONDS:-30}

# The web page's rules are no native code: the main build's WebAssembly is taken as it is.
source "$root/scripts/webcore.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DMOGU_FUZZ=ON -DMOGU_BUILD_UI=ON -DMOGU_BUILD_TESTS=OFF -DMOGU_WERROR=ON "${web_core[@]}" >/dev/null
cmake --build "$build" --target fuzz_profile fuzz_board fuzz_pictures picture_seeds --parallel "$(nproc)"

# The board fuzzer writes its game files here; a memory file system keeps the rate up.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mogu-fuzz.XXXXXX")
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    rmdir "$tmp"
    tmp=$(mktemp -d /dev/shm/mogu-fuzz.XXXXXX)
fi
trap 'rm -rf "$tmp"' EXIT

# run_fuzzer NAME SECONDS SEED_DIR... [-- OPTION...]
run_fuzzer() {
    local name=$1 time=$2
    shift 2
    local seeds=() options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do seeds+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    options=("$@")

    local run="$build/run/$name"
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/artefacts"
    local dir
    for dir in "${seeds[@]}"; do cp "$dir"/* "$run/corpus/"; done
    # The file the maker writes with every default, as the build generates it.
    if [ -f "$root/build/kit/sample.mogu" ]; then cp "$root/build/kit/sample.mogu" "$run/corpus/"; fi

    echo "fuzz: running $name for ${time} s"
    local status=0
    TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp" \
        "$build/tests/fuzz/$name" "$run/corpus" \
        -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$run/artefacts/" -print_final_stats=1 "${options[@]}" >"$run/fuzz.log" 2>&1 || status=$?
    tail -n 20 "$run/fuzz.log"
    if [ "$status" -ne 0 ]; then
        echo "fuzz: $name FAILED (exit $status); inputs that failed are in $run/artefacts, the log is $run/fuzz.log"
        return 1
    fi
    echo "fuzz: $name passed, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/fuzz.log" | grep -o '[0-9]*$') inputs in ${time} s, no crash, leak or hang"
}

failed=0
run_fuzzer fuzz_profile "$seconds" "$root/tests/fuzz/corpus" -- -max_len=16384 || failed=1
# A leak check after every input would cost four fifths of the board's rate;
# leaks are still looked for when the run ends.
run_fuzzer fuzz_board "$board_seconds" "$root/tests/fuzz/board-corpus" "$root/tests/fuzz/corpus" \
    -- -dict="$root/tests/fuzz/board.dict" -max_len=4096 -detect_leaks=0 || failed=1
mkdir -p "$tmp/picture-seeds"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/picture_seeds" "$tmp/picture-seeds"
run_fuzzer fuzz_pictures "$pictures_seconds" "$tmp/picture-seeds" \
    -- -dict="$root/tests/fuzz/pictures.dict" -max_len=65536 || failed=1
exit "$failed"
