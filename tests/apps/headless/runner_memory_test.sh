#!/usr/bin/env bash
# The runner's resident memory stays flat over a long run without a dump: the peak after
# `monkey 3000000` must lie within BOUND_KB of the peak after `monkey 100000` (before the sounds
# and log lines since the last dump were bounded, it grew by some 45 MB a million events). Run
# against the Release runner: the sanitisers' shadow memory would swamp the figure.
#   runner_memory_test.sh TAVOLIN_HEADLESS BOUND_KB
set -euo pipefail
headless=$1
bound=$2

# The peak resident memory in kB of one run, read from /proc until the run ends.
peak_of() {
    local pid peak=0 now
    "$headless" --seed 41 --start loading --set isAgree=true - >/dev/null 2>&1 <<<"monkey $1
dump" &
    pid=$!
    while now=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$now" ]; do
        peak=$now
        sleep 0.2
    done
    wait "$pid" || { echo "FAIL: monkey $1 exits $?"; exit 1; }
    echo "$peak"
}

short=$(peak_of 100000)
long=$(peak_of 3000000)
echo "peak resident memory: $short kB after monkey 100000, $long kB after monkey 3000000"
if [ $((long - short)) -ge "$bound" ]; then
    echo "FAIL: the long run holds $((long - short)) kB more (bound $bound kB)"
    exit 1
fi
echo "PASS"
