#!/usr/bin/env bash
# The desktop game's resident memory on its game screen, reached as a player reaches it:
#   first-run  on a new data directory: the consent popup, the loading screen, the name check
#              passed by typing a name and an identity number;
#   returning  a player who has agreed and passed the name check before: the loading screen only.
# Waits for the screen to settle, prints VmRSS and VmHWM with the anonymous and file-backed
# shares, and fails when VmRSS is above BOUND_KB (when given). The bound is for SDL's software
# renderer, which the game picks on a machine without a graphics device: there the game must
# pick it, and elsewhere (an OpenGL driver's memory is another matter) the bound is skipped with
# status 77.
#   game_memory_test.sh TAVOLIN ARTEFACT_DIR first-run|returning [BOUND_KB]
set -euo pipefail
app=$1
artefacts=$2
path=$3
bound=${4:-}
case "$path" in
first-run | returning) ;;
*)
    echo "usage: game_memory_test.sh TAVOLIN ARTEFACT_DIR first-run|returning [BOUND_KB]"
    exit 2
    ;;
esac
source "$(dirname "$0")/window_test_lib.sh"

# The kB of one field of /proc/PID/status or smaps_rollup.
field() { awk -v key="$2:" '$1 == key {print $2}' "$1"; }

# Waits until the board's dark backing shows where the loading screen is blue.
wait_for_board() {
    local r g b deadline
    deadline=$((SECONDS + 40))
    while :; do
        import -window "$window" "$artefacts/board.png"
        IFS=, read -r r g b <<<"$(pixel "$artefacts/board.png" "$(wx 80)" "$(wy 1290)")"
        [ "$b" -lt 70 ] && break
        [ $SECONDS -lt $deadline ] || fail "no game screen after 40 s (the board is $r,$g,$b)"
        sleep 0.3
    done
}

mkdir -p "$work/data"
if [ "$path" = returning ]; then
    echo '{"isAgree": true, "isFirstLaunch": false, "nameIsVirifyed": true}' \
        >"$work/data/settings.json"
fi
start_game
if [ "$path" = first-run ]; then
    accept_consent_and_load
    pass_name_check
fi
wait_for_board
# The popup's closing animation, and any texture still to be made on first use, finish well
# inside this.
sleep 3
import -window "$window" "$artefacts/measured.png"

rss=$(field "/proc/$pid/status" VmRSS)
hwm=$(field "/proc/$pid/status" VmHWM)
anonymous=$(field "/proc/$pid/smaps_rollup" Anonymous)
renderer=$(sed -nE 's/^desktop: ([a-z0-9]+) renderer.*/\1/p' "$work/err" | head -1)
echo "renderer: ${renderer:-unknown}"
echo "memory $path: VmRSS $rss kB, VmHWM $hwm kB, anonymous $anonymous kB," \
    "file-backed and shared $((rss - anonymous)) kB"

end_game
if [ -n "$bound" ]; then
    if [ "$renderer" != software ]; then
        # The same device nodes the game looks for.
        if ls /dev/dri/* /dev/nvidia0 /dev/dxg >/dev/null 2>&1; then
            echo "SKIP: the bound is for the software renderer; this machine drew with $renderer"
            exit 77
        fi
        fail "drew with the ${renderer:-unknown} renderer on a machine without a graphics device"
    fi
    [ "$rss" -le "$bound" ] ||
        fail "resident memory $rss kB on the game screen is above the bound of $bound kB"
fi
echo "PASS"
