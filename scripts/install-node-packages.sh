#!/usr/bin/env bash
# Installs the npm packages of each FOLDER given (its package.json) exactly as its
# package-lock.json pins them, with `npm ci`; a folder whose lock has not changed since it was
# last installed is left as it is.
#   scripts/install-node-packages.sh FOLDER...
set -euo pipefail
for folder in "$@"; do
    installed="$folder/node_modules/.installed-package-lock.json"
    if ! cmp -s "$folder/package-lock.json" "$installed"; then
        (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$folder/package-lock.json" "$installed"
    fi
done
