#!/usr/bin/env bash
# Records a returning player's session in a real window, played from the keyboard alone: each
# drop is a slot's key (the piece stands where it would clear lines, else mid-board), a few
# arrows and Enter, planned by plan_key_drop.py on the recording so far; on the way rotate mode
# is switched on and off by its key. Writes the recording to OUT, ended with its final state;
# desktop_keys.recording was made by it.
#   record_keys_session.sh TAVOLIN TAVOLIN_HEADLESS OUT [DROPS]
set -euo pipefail
app=$1
headless=$2
out=$3
drops_wanted=${4:-20}
here=$(cd "$(dirname "$0")" && pwd)
artefacts=$(mktemp -d)
source "$here/../apps/desktop/window_test_lib.sh"

# The returning player's store, written by the runner's own store.
printf 'wait 0.1\n' | "$headless" --data-dir "$work/data" --start game --seed 1 \
    --set isAgree=true --set isFirstLaunch=false --set nameIsVirifyed=true \
    --set isTutorialFinished=true --set coin=12 - >/dev/null 2>&1
rm -f "$work/data/blockgame.json"

start_game --record "$out"
# The loading screen hands over within a few seconds.
sleep 4
# Keys go to the window under the pointer: there is no window manager to give it the focus.
xdotool mousemove --window "$window" 5 5
press() {
    xdotool key --delay 60 "$@"
    sleep 0.2
}

drops=0
while [ "$drops" -lt "$drops_wanted" ]; do
    plan=$(python3 "$here/plan_key_drop.py" "$headless" "$out")
    [ -n "$plan" ] || break
    for key in $plan; do
        press "$key"
    done
    # The drop settles and its lines go before the next plan reads the board.
    sleep 1.2
    drops=$((drops + 1))
    if [ "$drops" -eq 5 ]; then
        # Rotate mode by its key, the middle slot's key twice (a tap on the piece there), and
        # the rotate key again.
        press r
        sleep 0.8
        press 2
        press 2
        sleep 0.5
        press r
        sleep 0.8
    fi
done
sleep 1
end_game
grep -q '^final {' "$out" || fail "no final state in $out"
rm -rf "$artefacts"
echo "recorded $out: $drops drops, $(grep -c '^key' "$out") keys, $(grep -c '^frame' "$out") frame lines"
