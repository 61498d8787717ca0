#!/usr/bin/env bash
# Readies the browser tests: playwright-core as package-lock.json pins it (installed again when
# the pinned version changes), and the web build. The tests then run with
#   node --test tests/web/*.test.mjs
set -euo pipefail
cd "$(dirname "$0")"

pinned=$(node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')
installed=$(node -p 'try { require("./node_modules/playwright-core/package.json").version } catch { "" }')
if [ "$pinned" != "$installed" ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
../../scripts/web-build.sh >/dev/null
