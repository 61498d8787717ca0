#!/usr/bin/env bash
# Starts the desktop app on a private X server, clicks its button and types into its text input
# with xdotool, and checks the effects three ways: the app's log, its key-value store and
# screenshots, in the window as it opened and widened. Then measures the idle cost and closes the app as the system would (SIGTERM).
#   real_window_test.sh TAVOLIN ARTEFACT_DIR
set -euo pipefail
app=$1
artefacts=$2
source "$(dirname "$0")/window_test_lib.sh"

# Whether "R,G,B" $1 lies within 12 of "R,G,B" $2 in every channel.
near() {
    local IFS=,
    read -r r g b <<<"$1"
    read -r R G B <<<"$2"
    [ $((r - R < 0 ? R - r : r - R)) -le 12 ] && [ $((g - G < 0 ? G - g : g - G)) -le 12 ] &&
        [ $((b - B < 0 ? B - b : b - B)) -le 12 ]
}

launched=$(date +%s%N)
SDL_AUDIODRIVER=dummy "$app" --demo --data-dir "$work/data" >"$work/out" 2>"$work/err" &
pid=$!
wait_for '^ready:' 30 "$work/out"
shown=$(date +%s%N)
echo "launch to first frame: $(((shown - launched) / 1000000)) ms measured outside;" \
    "the app: $(grep '^ready:' "$work/out")"

window=$(xdotool search --sync --onlyvisible --name '^Tavolin$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH x $HEIGHT"
# The demonstration's button is at the centre of the world, so at the centre of the window
# whatever the fit; the text input lies 260 units below it. One unit is HEIGHT / 1688 points in
# a portrait window.
cx=$((WIDTH / 2))
cy=$((HEIGHT / 2))
unit_y=$((HEIGHT * 1000 / 1688))
input_y=$((cy + 260 * unit_y / 1000))
# A point on the button's face clear of its title.
face_x=$((cx - 190 * unit_y / 1000))
face_y=$((cy - 60 * unit_y / 1000))
idle_blue=52,112,220
pressed_green=46,170,90

import -window "$window" "$artefacts/before.png"
before=$(pixel "$artefacts/before.png" $face_x $face_y)
near "$before" $idle_blue || fail "the button face is $before before the click, not $idle_blue"

xdotool mousemove --window "$window" $cx $cy mousedown 1 mouseup 1
wait_for 'demo button pressed 1 times' 10 "$work/err"
grep -q '"demoPresses": 1' "$work/data/settings.json" ||
    fail "the store does not hold demoPresses 1: $(cat "$work/data/settings.json")"
sleep 0.2
import -window "$window" "$artefacts/pressed.png"
after=$(pixel "$artefacts/pressed.png" $face_x $face_y)
near "$after" $pressed_green || fail "the button face is $after after the click, not $pressed_green"

# A click beside the button is no press.
xdotool mousemove --window "$window" 10 10 mousedown 1 mouseup 1
sleep 0.3
[ "$(grep -c 'demo button pressed' "$work/err")" -eq 1 ] || fail "a click beside the button pressed it"

xdotool mousemove --window "$window" $cx $input_y mousedown 1 mouseup 1
sleep 0.2
xdotool type --delay 60 'Tavolin'
wait_for 'demo input now reads "Tavolin"' 10 "$work/err"
xdotool key BackSpace
wait_for 'demo input now reads "Tavoli"$' 10 "$work/err"
xdotool type --delay 250 '名'
wait_for 'demo input now reads "Tavoli名"' 10 "$work/err"
sleep 0.2
import -window "$window" "$artefacts/typed.png"

# Wider than the frame: the picture is centred between black bars and the mouse still maps
# through them onto the world.
xdotool windowsize "$window" $((WIDTH + 208)) "$HEIGHT"
sleep 0.5
import -window "$window" "$artefacts/letterboxed.png"
bar=$(pixel "$artefacts/letterboxed.png" 50 $cy)
near "$bar" 0,0,0 || fail "the left bar is $bar, not black"
moved=$(pixel "$artefacts/letterboxed.png" $((face_x + 104)) $face_y)
near "$moved" $pressed_green || fail "the button face is $moved after the resize, not $pressed_green"
xdotool mousemove --window "$window" 50 $cy mousedown 1 mouseup 1
xdotool mousemove --window "$window" $((cx + 104)) $cy mousedown 1 mouseup 1
wait_for 'demo button pressed 2 times' 10 "$work/err"
[ "$(grep -c 'demo button pressed' "$work/err")" -eq 2 ] || fail "a click in the bar pressed the button"

# Idle: the picture does not change, so nothing is painted; the loop only sleeps and checks.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
idle_from=$(ticks)
sleep 10
idle_to=$(ticks)
hz=$(getconf CLK_TCK)
cpu=$(((idle_to - idle_from) * 1000 / hz / 10))
echo "idle CPU over 10 s: $((cpu / 10)).$((cpu % 10)) % of one core"
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"
# A busy loop would take a whole core; the sanitised build is allowed its overhead.
[ $cpu -lt 500 ] || fail "the idle app uses $((cpu / 10)) % of a core"

closing=$(date +%s%N)
end_game
echo "closed in $((($(date +%s%N) - closing) / 1000000)) ms"
echo "PASS"
