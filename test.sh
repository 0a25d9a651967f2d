#!/usr/bin/env bash
# Installs what is missing (packages.txt, packages-deb.txt, packages-test.txt),
# builds everything, and runs every test headless; then the tests once more
# under the sanitizers, the settings fuzzer for a minute, the board fuzzer for
# half a minute, and the Debian package is built, checked and installed into a
# scratch root.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/setup.sh"
install_packages "$root/packages.txt" "$root/packages-deb.txt" "$root/packages-test.txt"
# Everything, the benchmarks too, so a change that breaks one fails here (they
# are not run); a compiler warning fails the build, here and in the sanitizer
# and fuzzer builds.
build -DMOGU_BUILD_TESTS=ON -DMOGU_BUILD_BENCH=ON -DMOGU_WERROR=ON
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
failed=()
ctest --output-on-failure --parallel "$(nproc)" "$@" || failed+=(tests)
"$root/scripts/sanitize.sh" || failed+=(sanitize)
"$root/scripts/fuzz.sh" || failed+=(fuzz)
"$root/tests/package/check_deb.sh" "$root/build" || failed+=(package)
if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: FAILED: ${failed[*]}"
    exit 1
fi
echo "test.sh: passed: tests, sanitizer run, fuzzers, package"
