#!/usr/bin/env bash
# Readies the browser tests: playwright-core, puppeteer-core and the page server's packages as
# their package-lock.json files pin them (installed again when a lock changes), and the web build.
# The tests then run with
#   node --test tests/web/*.test.mjs
# (TAVOLIN_BROWSER=firefox before it: in Firefox ESR).
set -euo pipefail
cd "$(dirname "$0")"

../../scripts/install-node-packages.sh . ../../scripts
../../scripts/web-build.sh >/dev/null
