#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into build/web. The page and its files
# (index.html, sw.js, tavolin.js, tavolin.wasm, the content packages, icons/, agreement/) end up
# in build/web/apps/web, whose path is the last line printed. JOBS sets the parallel compile jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null; then
    echo "web-build: emscripten is missing (scripts/install-packages.sh installs it)" >&2
    exit 1
fi
# emscripten's tools must run with Debian's python, and its optimizer needs Debian's acorn.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

build=build/web
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTAVOLIN_BUILD_TESTS=OFF -DTAVOLIN_BUILD_BENCH=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node >/dev/null
fi
cmake --build "$build" --target tavolin_web_page -j "${JOBS:-$(nproc)}" >&2
echo "$build/apps/web"
