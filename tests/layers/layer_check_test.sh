#!/usr/bin/env bash
# The layer check on small trees made here: a clean one passes --strict; each fault is found,
# named by file and line, and fails --strict.
#   layer_check_test.sh LAYER_CHECK
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# source_file PATH LINE...: a source file of the clean tree.
source_file() {
    local path=$1
    shift
    mkdir -p "$tree/$(dirname "$path")"
    printf '%s\n' "$@" >"$tree/$path"
}

# Lower layers included from above, a bare name from its own folder, a system header, the
# backend with SDL, and tests free to include anything.
source_file engine/core/log.h '#include <string>'
source_file engine/backend/sdl/window.cpp '#include <SDL.h>' '#include "engine/core/log.h"'
source_file pieces/shape.h '#include "engine/core/log.h"'
source_file board/board.h '#include "pieces/shape.h"' '#include "board_cells.h"'
source_file board/board_cells.h '#include <array>'
source_file shell/game.cpp '#include "board/board.h"' '#include "results/score.h"'
source_file results/score.h '#include "assists/hint.h"'
source_file assists/hint.h '#include "board/board.h"'
source_file tests/board/board_test.cpp '#include "shell/game.cpp"' '#include <SDL.h>'
"$check" --strict "$tree" >"$tree/out" || fail "a clean tree fails: $(cat "$tree/out")"

# Each fault on its own copy of the clean tree: the line that must be reported.
while IFS='|' read -r file line expected; do
    rm -rf "$tree/case" && mkdir "$tree/case"
    cp -r "$tree/engine" "$tree/pieces" "$tree/board" "$tree/shell" "$tree/results" \
        "$tree/assists" "$tree/tests" "$tree/case/"
    echo "$line" >>"$tree/case/$file"
    status=0
    "$check" --strict "$tree/case" >"$tree/out" || status=$?
    [ "$status" -eq 1 ] || fail "$file with '$line': --strict exits $status"
    grep -qF -- "$expected" "$tree/out" || fail "$file with '$line': no '$expected' in: $(cat "$tree/out")"
    "$check" "$tree/case" >/dev/null || fail "$file with '$line': fails without --strict"
done <<'CASES'
board/board.h|#include "shell/game.cpp"|board/board.h:3: shell/game.cpp
pieces/shape.h|#include "board/board.h"|board <-> pieces
engine/core/log.h|#include "tests/board/board_test.cpp"|engine/core/log.h:2: tests/board/board_test.cpp
results/score.h|#include <SDL_image.h>|results/score.h:2: SDL_image.h
shell/game.cpp|#  include <curl/curl.h>|shell/game.cpp:3: curl/curl.h
engine/core/log.h|#include <jni.h>|engine/core/log.h:2: jni.h
CASES
echo "PASS"
