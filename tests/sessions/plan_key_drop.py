#!/usr/bin/env python3
"""Plans the next drop of a session being recorded in the window, from the keyboard.

Replays the recording so far with tavolin-headless to learn the board and the tray, then tries
every tray piece picked up by its key and moved by up to four cells each way, each on a fresh
runner given that board and tray, and prints the xdotool keys of the try that scores most (a
fitting drop, lines cleared where any can be). Prints nothing when no piece can go down.

  plan_key_drop.py TAVOLIN_HEADLESS RECORDING
"""

import concurrent.futures
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile

REACH = 4
PLAYER = ["--start", "game", "--seed", "1", "--set", "nameIsVirifyed=true",
          "--set", "isTutorialFinished=true"]


def state_so_far(runner, recording):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "so-far.recording")
        shutil.copyfile(recording, copy)
        run = subprocess.run([runner, "--replay", copy], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("the recording so far does not replay: " + run.stderr[-2000:])
    return json.loads(run.stdout.splitlines()[0])


def moves(dx, dy):
    return (["Right"] * dx if dx > 0 else ["Left"] * -dx) + (
        ["Up"] * dy if dy > 0 else ["Down"] * -dy)


def score_of_try(runner, state, slot, dx, dy):
    """The score the try reaches, or None when the piece went back to the tray (a drop always
    scores; the slot is no sign, as the last piece's drop deals a new tray)."""
    lines = ["board"] + state["board"]
    for i, piece in enumerate(state["tray"]):
        lines.append("tray {} {} {}".format(i, piece["shape"], piece["color"]) if piece else
                     "tray {} -1 0".format(i))
    lines += ["wait 0.1", "key {}".format(slot + 1), "wait 0.2"]
    lines += ["key " + m for m in moves(dx, dy)]
    lines += ["key Enter", "wait 1.0", "dump"]
    run = subprocess.run([runner] + PLAYER + ["-"], input="\n".join(lines) + "\n",
                         capture_output=True, text=True)
    if run.returncode != 0:
        return None
    after = json.loads(run.stdout.splitlines()[-1])
    return after["score"] or None


def main():
    runner, recording = sys.argv[1:3]
    state = state_so_far(runner, recording)
    if state["state"] != 6 or any(state["popups"].get(p) for p in ("result", "settings")):
        return 0
    tries = [(slot, dx, dy) for slot, piece in enumerate(state["tray"]) if piece
             for dx, dy in itertools.product(range(-REACH, REACH + 1), repeat=2)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        scores = list(pool.map(lambda t: score_of_try(runner, state, *t), tries))
    scored = [(s, -abs(t[1]) - abs(t[2]), t) for s, t in zip(scores, tries) if s is not None]
    if not scored:
        return 0
    _, _, (slot, dx, dy) = max(scored)
    print(" ".join([str(slot + 1)] + moves(dx, dy) + ["Return"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
