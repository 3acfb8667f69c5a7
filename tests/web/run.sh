#!/usr/bin/env bash
# Runs one browser test file with Node's test runner; exits 77 (skipped) when the web
# build or the browser driver is not there.
set -euo pipefail
cd "$(dirname "$0")"
web=${TQ_WEB_BUILD:-../../build-web}
if [ ! -f "$web/tarviks-quest.js" ]; then
  echo "skipped: no web build in $web (scripts/build-web.sh makes one)"
  exit 77
fi
if [ ! -d node_modules/puppeteer-core ]; then
  echo "skipped: no browser driver (npm ci in tests/web)"
  exit 77
fi
exec node --test "$1"
