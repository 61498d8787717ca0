#!/usr/bin/env bash
# Records a short first session in a real window (the consent accepted, the loading, the name
# check typed in, the tutorial's first clear), then watches it in the window: to its recorded end at speed 1 and at
# speed 4, paused and stepped, cut mid-line, with a changed end, left early with Esc, and from a
# file that is not a recording. The player's own data directory is never touched by watching.
#   watched_session_test.sh TAVOLIN ARTEFACT_DIR [RECORDING]
# With RECORDING (one made elsewhere, the browser page's), that one is watched to its end instead
# of the window's own.
set -euo pipefail
app=$1
artefacts=$2
given=${3:-}
source "$(dirname "$0")/window_test_lib.sh"
recording=$artefacts/watched.recording

# Watches $1 in the window with the player's data directory in $work/data (extra arguments go to
# the app); sets `pid` and `window` once its first frame is on screen.
start_watching() {
    : >"$work/err"
    SDL_AUDIODRIVER=dummy TAVOLIN_DATA_DIR="$work/data" "$app" --watch "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for '^ready:' 30 "$work/out"
    window=$(xdotool search --sync --onlyvisible --name '^Tavolin$' | head -1)
}

# Keys go to the window under the pointer: there is no window manager to give it the focus. The
# pointer moving over the window is live input, which must not reach the game either.
press() {
    xdotool mousemove --window "$window" 5 5
    xdotool key "$@"
}

# Waits for the watching app to exit by itself within $1 seconds and sets `status`.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "still watching after $1 s"
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    pid=
}

# Watches $1 with --exit-at-end to its end; $2 is the exit status wanted.
watch_to_end() {
    start_watching "$1" --exit-at-end
    wait_exit 120
    [ "$status" -eq "$2" ] || fail "watching $(basename "$1") exits $status, not $2"
}

data_files() { (cd "$work/data" && md5sum ./* | sort); }

if [ -z "$given" ]; then
    start_game --record "$recording"
    accept_consent_and_load
    pass_name_check
    # The tutorial's first piece onto board cell (5, 3), where the lifted piece lies 300 units
    # above the finger: a clear, scored 0.4 s after the drop.
    sleep 1.2
    mouse_drag_held 492 200 $((114 + 108 * 3)) $((1342 - 108 * 5 - 300))
    xdotool mouseup 1
    wait_for '"score": 33[,}]' 10 "$work/data/settings.json"
    sleep 0.5
    end_game
fi
[ -n "$given" ] && recording=$given
grep -q '^final {' "$recording" || fail "the recording has no final state: $(tail -c 300 "$recording")"
mkdir -p "$work/data"
echo '{"isAgree": false, "highScore": 7}' >"$work/data/settings.json"
before=$(data_files)

watch_to_end "$recording" 0
grep -q 'the recorded end is reached after' "$work/err" || fail "no word of the end reached"
echo "speed 1: $(grep 'recorded end' "$work/err")"
frames=$(sed -n 's/.*reached after \([0-9]*\) frames.*/\1/p' "$work/err")

# Speed 4 runs the same frames, four to a shown frame.
start_watching "$recording" --exit-at-end
press 4
wait_exit 120
[ "$status" -eq 0 ] || fail "watching at speed 4 exits $status"
grep -q "reached after $frames frames" "$work/err" || fail "speed 4 ends elsewhere: $(grep watch: "$work/err")"
grep -q 'watch: speed 4' "$work/err" || fail "the key 4 did not set the speed"

if [ -z "$given" ]; then
    # Paused, the frame count holds; two steps run two frames; the picture stays.
    start_watching "$recording"
    sleep 1
    press space
    wait_for 'watch: paused at frame [0-9]+' 10 "$work/err"
    paused=$(sed -n 's/.*paused at frame \([0-9]*\).*/\1/p' "$work/err")
    sleep 1
    import -window "$window" "$work/paused1.png"
    sleep 0.5
    import -window "$window" "$artefacts/paused.png"
    cmp -s <(/usr/bin/convert "$work/paused1.png" rgb:-) <(/usr/bin/convert "$artefacts/paused.png" rgb:-) ||
        fail "the picture changes while paused"
    press Right
    sleep 0.3
    press Right
    sleep 0.3
    press space
    wait_for 'watch: playing at frame' 10 "$work/err"
    grep -q "playing at frame $((paused + 2))\$" "$work/err" ||
        fail "paused at $paused, two steps then: $(grep 'playing at' "$work/err")"
    # Esc leaves before the end.
    press Escape
    wait_exit 30
    [ "$status" -eq 3 ] || fail "Esc before the end exits $status, not 3"
    grep -q 'before the end' "$work/err" || fail "leaving early is not said"
    echo "paused at frame $paused, stepped twice, left with Esc"

    # Cut inside a line after the first frames: played to the last whole frame.
    body=$(grep -n -m1 '^begin$' "$recording" | cut -d: -f1)
    head -n $((body + 40)) "$recording" >"$work/cut.recording"
    printf 'frame 0.0166' >>"$work/cut.recording"
    watch_to_end "$work/cut.recording" 0
    grep -q "stops after line $((body + 40)) without its final state" "$work/err" ||
        fail "the cut recording does not say where it stopped: $(tail -3 "$work/err")"

    # Another end: the recorded score is not the one played.
    sed '/^final /s/"score":[^,}]*/"score":99999/' "$recording" >"$work/other.recording"
    watch_to_end "$work/other.recording" 1
    grep -q 'another "score" than the recording' "$work/err" || fail "the other score is not named"

    # Not a recording.
    echo 'hello' >"$work/not.recording"
    status=0
    SDL_AUDIODRIVER=dummy "$app" --watch "$work/not.recording" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "a file that is not a recording exits $status, not 2"
fi

[ "$(data_files)" = "$before" ] || fail "watching changed the player's files: $(data_files)"
echo "PASS"
