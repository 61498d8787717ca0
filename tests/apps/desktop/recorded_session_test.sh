#!/usr/bin/env bash
# Plays a first session in a real window with the mouse and the keyboard while the game records
# it: the consent, the name check typed in, the tutorial's three drags (each clears lines, the
# last two in a combo), the settings popup with a switch and a restart, and drags in the new
# round. Then replays the recording with the headless runner, which must end in the very state
# the window ended in.
#   recorded_session_test.sh TAVOLIN TAVOLIN_HEADLESS ARTEFACT_DIR
set -euo pipefail
app=$1
headless=$2
artefacts=$3
source "$(dirname "$0")/window_test_lib.sh"
recording=$artefacts/session.recording

# A drag with the mouse from world ($1, $2) to the point where the lifted piece lies on board
# cell (row $3, column $4): the finger ends 300 units below the cell's centre.
drag_to_cell() {
    mouse_drag_held "$1" "$2" $((114 + 108 * $4)) $((1342 - 108 * $3 - 300))
    xdotool mouseup 1
}

# Waits until the stored score is $1: each tutorial step is scored 0.4 s after its drop.
wait_for_score() {
    wait_for "\"score\": $1[,}]" 10 "$work/data/settings.json"
}

start_game --record "$recording"
accept_consent_and_load
pass_name_check
sleep 1.2
drag_to_cell 492 200 5 3
wait_for_score 33
sleep 1.2
drag_to_cell 514 200 4 4
wait_for_score 97
sleep 1.2
drag_to_cell 492 200 5 4
wait_for_score 222
sleep 1.5

# The settings popup: the vibration switch, then a restart, which deals a new round.
click 92 1498
sleep 1.2
click 688 846
wait_for '^btn_shake$' 10 "$work/err"
click 492 678
wait_for '"score": 0[,}]' 10 "$work/data/settings.json"
sleep 1
drag_to_cell 204 200 7 0
sleep 1
drag_to_cell 824 200 0 7
sleep 1
import -window "$window" "$artefacts/end.png"

end_game

grep -q '^final {' "$recording" || fail "the recording has no final state: $(tail -3 "$recording")"
echo "recording: $(wc -l <"$recording") lines, $(grep -c '^touch' "$recording") touches," \
    "$(grep -c '^text' "$recording") texts, $(grep -c '^frame' "$recording") frame lines"
final=$(grep '^final ' "$recording")
for member in '"state":6' '"highScore":222' '"nameIsVirifyed":true' '"isCloseVibrate":true'; do
    grep -qF "$member" <<<"$final" || fail "the window's final state lacks $member: $final"
done

replay_status=0
"$headless" --replay "$recording" >"$work/replayed" 2>"$work/replay_err" || replay_status=$?
[ "$replay_status" -eq 0 ] || fail "the replay exits $replay_status: $(cat "$work/replay_err")"
echo "replayed: $(cut -c1-300 "$work/replayed")"

# The same recording cut at a random byte after its start block, as a killed session could leave
# it: it plays to its last whole frame and says after which line it stopped. The cut follows from
# the recording's seed, so the recording left in the artefacts repeats it.
RANDOM=$(awk '$1 == "seed" {print $2; exit}' "$recording")
size=$(stat -c %s "$recording")
body=$(($(grep -b -m1 '^begin$' "$recording" | cut -d: -f1) + 6))
cut=$((body + (RANDOM * 32768 + RANDOM) % (size - body)))
head -c "$cut" "$recording" >"$work/cut.recording"
whole=$(head -c "$cut" "$recording" | wc -l)
replay_status=0
"$headless" --replay "$work/cut.recording" >"$work/replayed_cut" 2>"$work/replay_err" || replay_status=$?
[ "$replay_status" -eq 0 ] || fail "the recording cut at byte $cut replays with exit $replay_status: $(cat "$work/replay_err")"
grep -q "stops after line $whole without its final state" "$work/replay_err" ||
    fail "the recording cut at byte $cut does not say where it stopped: $(tail -2 "$work/replay_err")"
echo "cut at byte $cut of $size: $(grep 'stops after' "$work/replay_err")"
echo "PASS"
