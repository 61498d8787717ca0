#!/usr/bin/env bash
# Starts the game in a real window on a private X server and plays its opening as a person would
# with the mouse and the keyboard: accepts the consent, passes the name check by typing, and drags
# the tutorial's first piece onto its target. Checks the effects by the log, the stored keys and
# screenshots, then measures the game screen's idle cost.
#   game_window_test.sh TAVOLIN ARTEFACT_DIR
set -euo pipefail
app=$1
artefacts=$2
source "$(dirname "$0")/window_test_lib.sh"

start_game
accept_consent_and_load
pass_name_check

# The tutorial's piece rests at (492, 200); held, it rides 300 units above the finger, so the
# finger ends 300 below the centre of the target cell (row 5, column 3) = (438, 802).
sleep 1.2
import -window "$window" "$artefacts/tutorial.png"
mouse_drag_held 492 200 438 502
import -window "$window" "$artefacts/dragging.png"
xdotool mouseup 1
# The placement is scored and saved 0.4 s after the drop: three rows of the first step, 33.
deadline=$((SECONDS + 10))
until grep -q '"score": 33' "$work/data/settings.json"; do
    [ $SECONDS -lt $deadline ] || fail "the first step was not played: $(cat "$work/data/settings.json")"
    sleep 0.1
done
sleep 1.5
import -window "$window" "$artefacts/second_step.png"

# Idle on the game screen: only the tutorial's hand moves.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
idle_from=$(ticks)
sleep 10
idle_to=$(ticks)
cpu=$(((idle_to - idle_from) * 1000 / $(getconf CLK_TCK) / 10))
echo "game screen idle CPU over 10 s: $((cpu / 10)).$((cpu % 10)) % of one core"
echo "game screen resident memory: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"

end_game
echo "PASS"
