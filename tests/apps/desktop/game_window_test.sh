#!/usr/bin/env bash
# Starts the game in a real window on a private X server, accepts the consent with a mouse click
# and checks the effects: the button's log line, the stored consent, and the popup gone from the
# screen once the loading has handed over to the game screen.
#   game_window_test.sh TAVOLIN ARTEFACT_DIR
set -euo pipefail
app=$1
artefacts=$2
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png
work=$(mktemp -d)
xvfb=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- standard output"; cat "$work/out" 2>/dev/null || true
    echo "--- standard error"; tail -40 "$work/err" 2>/dev/null || true
    exit 1
}

wait_for() {
    local deadline=$((SECONDS + $2))
    until grep -Eq "$1" "$3" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "waited $2 s for /$1/ in $(basename "$3")"
        sleep 0.05
    done
}

pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for '[0-9]' 10 "$work/display"
export DISPLAY=":$(cat "$work/display")"

SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/data" >"$work/out" 2>"$work/err" &
pid=$!
wait_for '^ready:' 30 "$work/out"
window=$(xdotool search --sync --onlyvisible --name '^Tavolin$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"

# The window opens with the design's aspect, so the whole 984 x 1688 world fills it. The consent
# popup sits at the centre; its accept button 200 units right of and 310 units below it.
agree_x=$(((492 + 200) * WIDTH / 984))
agree_y=$(((1688 - (844 - 310)) * HEIGHT / 1688))
sleep 0.5
import -window "$window" "$artefacts/consent.png"
consent=$(pixel "$artefacts/consent.png" $agree_x $agree_y)

xdotool mousemove --window "$window" $agree_x $agree_y mousedown 1 mouseup 1
wait_for '^btn_agree$' 10 "$work/err"
grep -q '"isAgree": true' "$work/data/settings.json" ||
    fail "the store does not hold the consent: $(cat "$work/data/settings.json")"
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

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "PASS"
