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

SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/data" >"$work/out" 2>"$work/err" &
pid=$!
wait_for '^ready:' 30 "$work/out"
window=$(xdotool search --sync --onlyvisible --name '^Tavolin$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# World point (design units, y up) to window point.
wx() { echo $(($1 * WIDTH / 984)); }
wy() { echo $(((1688 - $1) * HEIGHT / 1688)); }
click() { xdotool mousemove --window "$window" "$(wx "$1")" "$(wy "$2")" mousedown 1 mouseup 1; }

# The window opens with the design's aspect, so the whole 984 x 1688 world fills it. The consent
# popup sits at the centre; its accept button 200 units right of and 310 units below it.
agree_x=$(((492 + 200) * WIDTH / 984))
agree_y=$(((1688 - (844 - 310)) * HEIGHT / 1688))
sleep 0.5
import -window "$window" "$artefacts/consent.png"
consent=$(pixel "$artefacts/consent.png" $agree_x $agree_y)

xdotool mousemove --window "$window" $agree_x $agree_y mousedown 1 mouseup 1
wait_for '^btn_agree$' 10 "$work/err"
# The button logs before the store is written: give the write its moment.
wait_for '"isAgree": true' 10 "$work/data/settings.json"
grep -q '"isFirstLaunch": false' "$work/data/settings.json" || fail "no first-launch mark"

# The bar fills in about two seconds and the desktop host reports its advertising ready at
# once; a loaded machine (the sanitised build under ctest -j) may take longer, so look again
# until the popup has gone.
deadline=$((SECONDS + 40))
while :; do
    sleep 1
    import -window "$window" "$artefacts/game.png"
    now=$(pixel "$artefacts/game.png" $agree_x $agree_y)
    [ "$now" != "$consent" ] && break
    [ $SECONDS -lt $deadline ] || fail "the consent button is still on screen ($now) after 40 s"
done

# The name check opens with the game screen: the name field, the identity field and the confirm
# button sit in its centred panel. The confirm button's face, left of its label, is green: wait
# until it shows.
deadline=$((SECONDS + 40))
while :; do
    import -window "$window" "$artefacts/name_check.png"
    IFS=, read -r r g b <<<"$(pixel "$artefacts/name_check.png" "$(wx 352)" "$(wy 698)")"
    [ $((g - r)) -gt 40 ] && [ $((g - b)) -gt 40 ] && break
    [ $SECONDS -lt $deadline ] || fail "no name check after 40 s (the confirm button is $r,$g,$b)"
    sleep 0.5
done
sleep 0.3
click 584 1054
sleep 0.2
xdotool type --delay 80 '李四'
click 584 926
sleep 0.2
xdotool type --delay 40 '110101199003070011'
sleep 0.2
import -window "$window" "$artefacts/name_typed.png"
click 492 698
wait_for '^btn_ok$' 10 "$work/err"
deadline=$((SECONDS + 10))
until grep -q '"nameIsVirifyed": true' "$work/data/settings.json"; do
    [ $SECONDS -lt $deadline ] || fail "the name check was not passed: $(cat "$work/data/settings.json")"
    sleep 0.1
done

# The tutorial's piece rests at (492, 200); held, it rides 300 units above the finger, so the
# finger ends 300 below the centre of the target cell (row 5, column 3) = (438, 802).
sleep 1.2
import -window "$window" "$artefacts/tutorial.png"
xdotool mousemove --window "$window" "$(wx 492)" "$(wy 200)" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$window" "$(wx $((492 - 54 * step / 10)))" \
        "$(wy $((200 + 302 * step / 10)))"
    sleep 0.03
done
sleep 0.1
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

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "PASS"
