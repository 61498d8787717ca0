#!/usr/bin/env bash
# The desktop game's painting figures under a private X server (SDL's software renderer unless
# SDL_RENDER_DRIVER says otherwise):
#   - the window's CPU over SECONDS (default 20) on five screens: the still game screen, the idle
#     hint's blink, the tutorial's hand, the consent popup and rotate mode, as process CPU time
#     over wall time from /proc, the median of RUNS runs (default 3) each;
#   - the longest painted frame from the first frame of the game screen through a four-line
#     clear and the result popup that follows it, from the game's frame times
#     (TAVOLIN_FRAME_TIMES), the median of RUNS runs.
# Other work on the machine slows the game's frames but hardly its CPU time; say what ran beside.
# MEASURE=cpu or MEASURE=frames takes only that half (a build without frame times: cpu);
# SCREENS="rotate blink" takes the CPU of only those screens.
#   scripts/measure-painting.sh TAVOLIN [RUNS] [SECONDS]
set -euo pipefail
app=$(realpath "$1")
runs=${2:-3}
seconds=${3:-20}
artefacts=$(mktemp -d)
source "$(dirname "$0")/../tests/apps/desktop/window_test_lib.sh"
trap 'cleanup; rm -rf "$artefacts"' EXIT

ticks_per_second=$(getconf CLK_TCK)
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# User and system CPU ticks of the game so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
stop_game() {
    kill -TERM "$pid"
    wait "$pid" || true
    pid=
}

settings() { echo "{$1}" >"$work/data/settings.json"; }
returning='"isAgree": true, "isFirstLaunch": false, "nameIsVirifyed": true'
# A saved round of board rows (row 0 first) and the shapes of tray slots 0, 1 and 2 (-1: empty).
saved_round() {
    python3 - "$work/data/blockgame.json" "$@" <<'PY'
import json, sys
path, rows, shapes = sys.argv[1], sys.argv[2].split(","), sys.argv[3].split(",")
cells = [{"color": int(ch), "row": r, "column": c}
         for r, row in enumerate(rows) for c, ch in enumerate(row) if ch != "0"]
blocks = [{"indexBlock": int(s), "preIndex": i} for i, s in enumerate(shapes) if int(s) >= 0]
open(path, "w").write(json.dumps({"blocks": blocks, "boards": cells}, separators=(",", ":")))
PY
}

# Sets up the data directory for a screen and brings the game to it.
prepare() {
    rm -rf "$work/data"
    mkdir -p "$work/data"
    case "$1" in
    still) settings "$returning, \"isTutorialFinished\": true" ;;
    blink)
        settings "$returning, \"isTutorialFinished\": true"
        # Slot 0's single cell completes the bottom row: the hint blinks there.
        saved_round 00000000,00000000,00000000,00000000,00000000,00000000,00000000,22222220 0,-1,-1
        ;;
    tutorial) settings "$returning" ;;
    consent) ;;
    rotate) settings "$returning, \"isTutorialFinished\": true" ;;
    esac
    start_game
    case "$1" in
    consent) sleep 2 ;;
    # The loading screen takes some 2.3 s; the hint shows 5 s into the pause.
    blink) sleep 9 ;;
    rotate)
        sleep 4
        click 822 1498
        sleep 1.5
        ;;
    *) sleep 4 ;;
    esac
}

measure=${MEASURE:-all}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for screen in ${SCREENS:-still blink tutorial consent rotate}; do
    [ "$measure" = frames ] && break
    : >"$artefacts/$screen"
    for run in $(seq "$runs"); do
        prepare "$screen"
        before=$(cpu_ticks)
        sleep "$seconds"
        after=$(cpu_ticks)
        import -window "$window" "$artefacts/$screen.png" 2>/dev/null || true
        stop_game
        awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
            'BEGIN {printf "%.1f\n", 100 * t / hz / s}' >>"$artefacts/$screen"
    done
    echo "CPU $screen: $(tr '\n' ' ' <"$artefacts/$screen")% -> median $(median <"$artefacts/$screen") %"
done

# Slot 0's square completes rows 6 and 7 and columns 6 and 7 at once; the 3 x 3 squares left in
# the tray then fit nowhere, and the result popup follows (below the best, so not the record's).
board=10101011,01010111,10101011,01010111,10101011,01010111,11111100,11111100
: >"$artefacts/longest"
for run in $(seq "$runs"); do
    [ "$measure" = cpu ] && break
    rm -rf "$work/data"
    mkdir -p "$work/data"
    settings "$returning, \"isTutorialFinished\": true, \"highScore\": 100000"
    saved_round "$board" 9,34,34
    export TAVOLIN_FRAME_TIMES="$work/frames"
    start_game
    unset TAVOLIN_FRAME_TIMES
    wait_for ' 2$' 20 "$work/frames"
    sleep 1
    # From slot 0 to where the lifted square's anchor lies on cell (7, 7).
    mouse_drag_held 204 200 870 286
    xdotool mouseup 1
    sleep 5
    import -window "$window" "$artefacts/result.png" 2>/dev/null || true
    stop_game
    # The game screen's painted frames.
    awk '$4 >= 2 && $3 == 1' "$work/frames" >"$artefacts/game-frames"
    first=$(head -1 "$artefacts/game-frames" | cut -d' ' -f2)
    longest=$(cut -d' ' -f2 "$artefacts/game-frames" | sort -n | tail -1)
    painted=$(wc -l <"$artefacts/game-frames")
    echo "run $run: first game frame $first ms, longest painted frame $longest ms, $painted painted"
    echo "$longest" >>"$artefacts/longest"
done
[ -s "$artefacts/longest" ] &&
    echo "longest painted frame, first game frame to the result popup: median $(median <"$artefacts/longest") ms"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
