#!/usr/bin/env bash
# Without a display the desktop app must say so in one line that names the alternatives, and
# fail, rather than run invisibly on SDL's offscreen driver. That line comes first: nothing a
# display probe prints (Wayland's complaint about XDG_RUNTIME_DIR) stands before it.
set -uo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy \
    "$app" --data-dir "$work/data" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: exit status 0 without a display"
    exit 1
fi
if ! head -n 1 "$work/err" | grep -q '^no display: .*tavolin-headless.*--web'; then
    echo "FAIL: standard error does not begin with a 'no display' line naming the alternatives:"
    cat "$work/err"
    exit 1
fi
if grep -q '^ready:' "$work/out"; then
    echo "FAIL: it claims to have shown a frame"
    exit 1
fi
echo "exit status $status: $(grep '^no display' "$work/err")"
