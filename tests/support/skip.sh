# The shell side of skip.h: a test script that needs what a machine may lack
# calls skip_or_fail with the reason. It skips (exit 77, which ctest counts as
# a skip when the test sets SKIP_RETURN_CODE 77), or with CI=true in the
# environment it fails, so a build machine that cannot run it is noticed.
skip_or_fail() {
    if [ "$(printf %s "${CI:-}" | tr '[:upper:]' '[:lower:]')" = true ]; then
        echo "FAIL: $1 (with CI=true a skip is a failure)" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}
