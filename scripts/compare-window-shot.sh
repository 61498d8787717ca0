#!/usr/bin/env bash
# Puts the desktop game screen of two builds side by side, pixel by pixel: a returning player's
# saved round (a fixed board and tray) in a 492 x 844 window under a private X server, shot
# twice with each build once the screen holds still. Prints, for the screen above the tray,
# the share of pixels one of whose RGB channels differs by more than 4/255 and the largest
# channel difference, and leaves the four shots and a picture of the differences in OUT:
# diff.png shows the second build's screen dimmed, and in red every pixel over the limit,
# brighter the larger the difference.
# The tray's pieces take random colours on every start, so the rows from the board's bottom
# edge down are left out; two shots of one build must then match exactly, or the comparison
# says nothing and the script fails.
#   scripts/compare-window-shot.sh TAVOLIN_A TAVOLIN_B [OUT]
set -euo pipefail
[ $# -ge 2 ] || {
    echo "usage: $0 TAVOLIN_A TAVOLIN_B [OUT]" >&2
    exit 2
}
first=$(realpath "$1")
second=$(realpath "$2")
artefacts=${3:-$(mktemp -d)}
mkdir -p "$artefacts"
artefacts=$(realpath "$artefacts")
here=$(dirname "$0")
app=$first
source "$here/../tests/apps/desktop/window_test_lib.sh"

# Brings the game to its screen with a board of pieces in every colour and a tray of three
# shapes, and waits until two shots half a second apart are the same.
shoot() {
    app=$1
    rm -rf "$work/data"
    mkdir -p "$work/data"
    echo '{"isAgree": true, "isFirstLaunch": false, "nameIsVirifyed": true,
           "isTutorialFinished": true, "highScore": 1234}' >"$work/data/settings.json"
    python3 - "$work/data/blockgame.json" <<'PY'
import json, sys
rows = ["10000001", "01000010", "00100100", "00011000",
        "00011000", "00100100", "01000010", "10000001"]
cells = [{"color": (r + c) % 6 + 1, "row": r, "column": c}
         for r, row in enumerate(rows) for c, ch in enumerate(row) if ch != "0"]
blocks = [{"indexBlock": shape, "preIndex": slot} for slot, shape in enumerate([3, 9, 20])]
open(sys.argv[1], "w").write(json.dumps({"blocks": blocks, "boards": cells}))
PY
    start_game
    [ "$WIDTH" = 492 ] && [ "$HEIGHT" = 844 ] || fail "the window is $WIDTH x $HEIGHT, not 492 x 844"
    local deadline=$((SECONDS + 40))
    import -window "$window" "$work/before.png"
    while :; do
        sleep 0.5
        import -window "$window" "$2"
        cmp -s <(/usr/bin/convert "$work/before.png" rgb:-) <(/usr/bin/convert "$2" rgb:-) && break
        [ $SECONDS -lt $deadline ] || fail "the screen of $1 did not hold still in 40 s"
        cp "$2" "$work/before.png"
    done
    end_game
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
shoot "$first" "$artefacts/a1.png"
shoot "$second" "$artefacts/b1.png"
shoot "$first" "$artefacts/a2.png"
shoot "$second" "$artefacts/b2.png"
# The board's bottom edge lies some 520 design units above the screen's bottom, the tray below.
keep_rows=$(wy 500)
for shot in a1 a2 b1 b2; do
    /usr/bin/convert "$artefacts/$shot.png" -depth 8 rgb:"$work/$shot.rgb"
done
status=0
python3 - "$work" "$WIDTH" "$keep_rows" <<'PY' || status=$?
import sys
work, width, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
size = width * rows * 3
a1, a2, b1, b2 = (open(f"{work}/{n}.rgb", "rb").read()[:size] for n in ("a1", "a2", "b1", "b2"))
bad = [name for name, x, y in (("first", a1, a2), ("second", b1, b2)) if x != y]
for name in bad:
    print(f"the {name} build's two shots differ")
picture = bytearray()
count = 0
largest = 0
for p in range(0, size, 3):
    d = max(abs(a1[p] - b1[p]), abs(a1[p + 1] - b1[p + 1]), abs(a1[p + 2] - b1[p + 2]))
    largest = max(largest, d)
    if d > 4:
        count += 1
        picture += bytes((min(255, 96 + 3 * d), 0, 0))
    else:
        picture += bytes(v // 4 for v in b1[p:p + 3])
open(f"{work}/diff.ppm", "wb").write(b"P6 %d %d 255\n" % (width, rows) + picture)
pixels = size // 3
print(f"rows 0..{rows - 1} of a {width}-pixel-wide window: {count} of {pixels} pixels "
      f"({100 * count / pixels:.2f} %) differ by more than 4/255 in a channel; "
      f"largest channel difference {largest}/255")
sys.exit(1 if bad else 0)
PY
/usr/bin/convert "$work/diff.ppm" "$artefacts/diff.png"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "shots and diff.png in $artefacts"
exit "$status"
