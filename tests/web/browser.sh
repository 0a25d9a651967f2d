#!/usr/bin/env bash
# Exported pages played in a real browser: headless Chromium driven through
# chromedriver by Debian's python3-selenium (tst_page.py). Skips where they
# are missing, except with CI=true.
# usage: browser.sh KIT_DIR ARTEFACT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
for tool in /usr/bin/chromium /usr/bin/chromedriver /usr/bin/python3; do
    [ -x "$tool" ] || skip_or_fail "no $tool for the browser tests"
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null || skip_or_fail "no python3-selenium for the browser tests"
rm -rf "$2"
mkdir -p "$2"
export LC_ALL=C.UTF-8
exec /usr/bin/python3 "$here/tst_page.py" "$1" "$2"
