#!/usr/bin/env bash
# The median of RUNS runs (default 3) of the game screen's resident memory on both paths, for
# comparing builds: measure it with the Release game, since the sanitisers' shadow memory
# dwarfs the game's own.
#   measure_memory.sh TAVOLIN [RUNS]
set -euo pipefail
app=$1
runs=${2:-3}
here=$(dirname "$0")
artefacts=$(mktemp -d)
trap 'rm -rf "$artefacts"' EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for path in returning first-run; do
    : >"$artefacts/$path.txt"
    for run in $(seq "$runs"); do
        line=$(bash "$here/game_memory_test.sh" "$app" "$artefacts/shots" "$path" | grep '^memory')
        echo "run $run: $line"
        echo "$line" >>"$artefacts/$path.txt"
    done
    rss=$(sed -E 's/.*VmRSS ([0-9]+).*/\1/' "$artefacts/$path.txt" | median)
    hwm=$(sed -E 's/.*VmHWM ([0-9]+).*/\1/' "$artefacts/$path.txt" | median)
    anonymous=$(sed -E 's/.*anonymous ([0-9]+).*/\1/' "$artefacts/$path.txt" | median)
    echo "median of $runs, $path: VmRSS $rss kB, VmHWM $hwm kB, anonymous $anonymous kB"
done
