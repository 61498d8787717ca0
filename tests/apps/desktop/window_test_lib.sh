# Shared by the window tests: a private X server, the app's output, and screenshot pixels.
# Sourced after `app` and `artefacts` are set; leaves DISPLAY set and `work` holding the app's
# output (out, err) and its data directory (data).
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
    echo "--- standard error"; tail -60 "$work/err" 2>/dev/null || true
    exit 1
}

# Closes the game as the system would (SIGTERM) and fails unless it exits cleanly.
end_game() {
    local status=0
    kill -TERM "$pid"
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
}

# Waits up to $2 seconds for the extended regular expression $1 in file $3.
wait_for() {
    local deadline=$((SECONDS + $2))
    until grep -Eq "$1" "$3" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "waited $2 s for /$1/ in $(basename "$3")"
        sleep 0.05
    done
}

# "R,G,B" of one pixel of a screenshot.
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

mkdir -p "$artefacts"
rm -f "$artefacts"/*.png
# Xvfb picks a free display and writes its number: no clashes under ctest -j.
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for '[0-9]' 10 "$work/display"
export DISPLAY=":$(cat "$work/display")"

# Starts the game on a data directory in $work (extra arguments go to it), waits for its first
# frame and its window, and sets `pid`, `window`, WIDTH and HEIGHT.
start_game() {
    SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for '^ready:' 30 "$work/out"
    window=$(xdotool search --sync --onlyvisible --name '^Tavolin$' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# World point (design units, y up) to window point: the window opens with the design's aspect,
# so the whole 984 x 1688 world fills it.
wx() { echo $(($1 * WIDTH / 984)); }
wy() { echo $(((1688 - $1) * HEIGHT / 1688)); }
click() { xdotool mousemove --window "$window" "$(wx "$1")" "$(wy "$2")" mousedown 1 mouseup 1; }
# Presses the mouse at world ($1, $2) and moves it in ten steps to world ($3, $4), where it stays
# pressed: the caller lets go (`xdotool mouseup 1`), or looks at the held piece first.
mouse_drag_held() {
    local step
    xdotool mousemove --window "$window" "$(wx "$1")" "$(wy "$2")" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.03
        xdotool mousemove --window "$window" "$(wx $(($1 + ($3 - $1) * step / 10)))" \
            "$(wy $(($2 + ($4 - $2) * step / 10)))"
    done
    sleep 0.1
}

# Accepts the consent popup of a first run and waits until the loading screen has handed over
# and the popup's button is no longer on screen. Leaves consent.png and game.png.
accept_consent_and_load() {
    # The consent popup sits at the centre; its accept button 200 units right of and 310 units
    # below it.
    local agree_x agree_y consent now deadline
    agree_x=$(wx $((492 + 200)))
    agree_y=$(wy $((844 - 310)))
    sleep 0.5
    import -window "$window" "$artefacts/consent.png"
    consent=$(pixel "$artefacts/consent.png" "$agree_x" "$agree_y")

    xdotool mousemove --window "$window" "$agree_x" "$agree_y" mousedown 1 mouseup 1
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
        now=$(pixel "$artefacts/game.png" "$agree_x" "$agree_y")
        [ "$now" != "$consent" ] && break
        [ $SECONDS -lt $deadline ] || fail "the consent button is still on screen ($now) after 40 s"
    done
}

# The left part of the text field centred at world ($1, $2), where typed text shows, as a hash.
field_face() {
    import -window "$window" "$work/field.png"
    /usr/bin/convert "$work/field.png" -crop "$(($(wx 280) - $(wx 20)))x$(($(wy 1000) - $(wy 1034)))+$(wx $(($1 - 260)))+$(wy $(($2 + 17)))" \
        +repage rgb:- | md5sum
}

# Clicks the text field centred at world ($1, $2) and types $4 with $3 ms between keys. A popup
# still scaling in, on a loaded machine, can take the click elsewhere: until the field shows a
# change, click and type again.
type_into() {
    local before attempt
    before=$(field_face "$1" "$2")
    for attempt in 1 2 3; do
        click "$1" "$2"
        sleep 0.3
        xdotool type --delay "$3" "$4"
        sleep 0.3
        [ "$(field_face "$1" "$2")" != "$before" ] && return 0
    done
    fail "nothing typed into the field at ($1, $2) shows after 3 tries"
}

# Passes the name check that opens with the game screen by typing a name and an identity number,
# and waits until the store records it. Leaves name_check.png and name_typed.png.
pass_name_check() {
    # The name field, the identity field and the confirm button sit in its centred panel. The
    # confirm button's face, left of its label, is green: wait until it shows.
    local r g b deadline
    deadline=$((SECONDS + 40))
    while :; do
        import -window "$window" "$artefacts/name_check.png"
        IFS=, read -r r g b <<<"$(pixel "$artefacts/name_check.png" "$(wx 352)" "$(wy 698)")"
        [ $((g - r)) -gt 40 ] && [ $((g - b)) -gt 40 ] && break
        [ $SECONDS -lt $deadline ] || fail "no name check after 40 s (the confirm button is $r,$g,$b)"
        sleep 0.5
    done
    type_into 584 1054 80 '李四'
    type_into 584 926 40 '110101199003070011'
    import -window "$window" "$artefacts/name_typed.png"
    click 492 698
    wait_for '^btn_ok$' 10 "$work/err"
    deadline=$((SECONDS + 10))
    until grep -q '"nameIsVirifyed": true' "$work/data/settings.json"; do
        [ $SECONDS -lt $deadline ] || fail "the name check was not passed: $(cat "$work/data/settings.json")"
        sleep 0.1
    done
}
