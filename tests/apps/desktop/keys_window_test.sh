#!/usr/bin/env bash
# Starts the game in a real window on a private X server and plays its opening from the keyboard
# alone, the keys sent by xdotool as a keyboard sends them: Enter accepts the consent, Tab walks
# the name check's fields, which take the typing, Enter confirms, and "2" and Enter drop the
# tutorial's first piece on its target.
#   keys_window_test.sh TAVOLIN ARTEFACT_DIR
set -euo pipefail
app=$1
artefacts=$2
source "$(dirname "$0")/window_test_lib.sh"

# Keys go to the window under the pointer: there is no window manager to give it the focus.
keys() {
    xdotool mousemove --window "$window" 5 5
    xdotool key --delay 60 "$@"
}

# Types $1 a character at a time after the field has had time to take the keyboard: on a loaded
# machine keys sent before the game has started text input can be lost in a burst. Only keys of
# the keyboard's own map: xdotool types any other character by remapping a spare key for a moment,
# and a game busy with a frame can read the key after the map went back, which loses it.
type_slowly() {
    local text=$1 i
    sleep 0.4
    for ((i = 0; i < ${#text}; i++)); do
        xdotool type "${text:i:1}"
        sleep 0.08
    done
}

start_game
sleep 0.5
import -window "$window" "$artefacts/consent.png"
keys Return
wait_for '^btn_agree$' 10 "$work/err"
wait_for '"isAgree": true' 10 "$work/data/settings.json"

# The name check opens with the game screen once the loading has handed over: Enter presses its
# confirm button, whose refusal of the empty form shows that the popup has the keys.
deadline=$((SECONDS + 40))
until grep -q '^btn_ok$' "$work/err"; do
    [ $SECONDS -lt $deadline ] || fail "Enter never reached the name check's confirm button"
    keys Return
    sleep 1
done
# From the confirm button Tab goes to the name field, then to the identity field.
keys Tab
type_slowly 'Li Si'
keys Tab
type_slowly '110101199003070011'
sleep 0.3
import -window "$window" "$artefacts/name_typed.png"
keys Return
wait_for '"nameIsVirifyed": true' 10 "$work/data/settings.json"

# The tutorial's piece, picked up by its slot's number, stands over the step's target.
sleep 1.2
keys 2
sleep 0.2
import -window "$window" "$artefacts/carried.png"
keys Return
# Scored and saved 0.4 s after the drop: three rows of the first step, 33.
wait_for '"score": 33' 10 "$work/data/settings.json"
import -window "$window" "$artefacts/second_step.png"

end_game
echo "PASS"
