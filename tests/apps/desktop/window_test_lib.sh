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
