#!/usr/bin/env bash
# Readies the browser tests: playwright-core and puppeteer-core as package-lock.json pins them
# (installed again when a pinned version changes), and the web build. The tests then run with
#   node --test tests/web/*.test.mjs
# (TAVOLIN_BROWSER=firefox before it: in Firefox ESR).
set -euo pipefail
cd "$(dirname "$0")"

for package in playwright-core puppeteer-core; do
    pinned=$(node -p "require('./package-lock.json').packages['node_modules/$package'].version")
    installed=$(node -p "try { require('./node_modules/$package/package.json').version } catch { '' }")
    if [ "$pinned" != "$installed" ]; then
        npm ci --no-audit --no-fund --loglevel=error
        break
    fi
done
../../scripts/web-build.sh >/dev/null
