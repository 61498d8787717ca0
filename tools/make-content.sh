#!/usr/bin/env bash
# Regenerates all of the game's generated content under resources/: the sprite sheets and
# images (tools/art), the bitmap fonts (tools/fonts) and the sound effects (tools/sounds).
#   tools/make-content.sh [RESOURCE_ROOT]      (default: the project's resources/)
# The generators are built in build/content with their own small CMake project. The output is
# committed; run this after changing a generator and commit what changed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
root=${1:-$project/resources}
build=$project/build/content

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tavolin-art tavolin-fonts -j 8 >/dev/null
"$build/art/tavolin-art" "$root"
"$build/fonts/tavolin-fonts" "$root"
"$here/sounds/make-sounds.sh" "$root"
