#!/usr/bin/env python3
"""Lists the #include lines that break the layers of the game's source folders.

The layers, lowest first (a folder may include its own layer and those below it):
  engine <- pieces <- persistence <- platform <- board <- assists, results <- shell <- apps
Only engine/backend may include the platform libraries (SDL, curl, JNI, emscripten); tests/,
bench/, fuzz/ and tools/ may include anything.

Prints three lists: folder pairs that include each other, includes that point upward, and
platform libraries included outside engine/backend. Exit status 0, unless --strict is given and
something was found.

  layer-check.py [--strict] [REPOSITORY]
"""

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

LAYERS = {
    "engine": 0,
    "pieces": 1,
    "persistence": 2,
    "platform": 3,
    "board": 4,
    "assists": 5,
    "results": 5,
    "shell": 6,
    "apps": 7,
}
FREE = {"tests", "bench", "fuzz", "tools"}
BACKEND = ("engine", "backend")
PLATFORM_LIBRARY = re.compile(r"^(SDL|curl/|jni|emscripten)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".cpp"}


def includes(root):
    """(file, line number, quoted?, target) for every #include of the layered folders."""
    for folder in sorted(LAYERS):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or "build" in path.relative_to(root).parts:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                found = INCLUDE.match(line)
                if found:
                    yield path.relative_to(root), number, found.group(1) == '"', found.group(2)


def folder_of(target, source):
    """The top folder an include names: its first path part, or the including file's own
    folder for a bare name."""
    first = Path(target).parts[0]
    if first in LAYERS or first in FREE:
        return first
    return source.parts[0] if "/" not in target else None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--strict", action="store_true", help="exit 1 on any finding")
    parser.add_argument("root", nargs="?", default=Path(__file__).resolve().parent.parent,
                        type=Path)
    args = parser.parse_args()

    between = defaultdict(list)
    upward = []
    platform = []
    for source, number, quoted, target in includes(args.root):
        where = "{}:{}: {}".format(source, number, target)
        if not quoted:
            if PLATFORM_LIBRARY.match(target) and source.parts[:2] != BACKEND:
                platform.append(where)
            continue
        into = folder_of(target, source)
        home = source.parts[0]
        if into is None or into == home:
            continue
        between[(home, into)].append(where)
        if into in FREE or LAYERS[into] > LAYERS[home]:
            upward.append(where)

    mutual = sorted((a, b) for (a, b) in between if a < b and (b, a) in between)
    print("Folder pairs that include each other: {}".format(len(mutual)))
    for a, b in mutual:
        print("  {} <-> {}: {} includes one way, {} the other".format(
            a, b, len(between[(a, b)]), len(between[(b, a)])))
    print("Includes that point upward: {}".format(len(upward)))
    for where in upward:
        print("  " + where)
    print("Platform libraries outside engine/backend: {}".format(len(platform)))
    for where in platform:
        print("  " + where)

    found = len(mutual) + len(upward) + len(platform)
    if found and args.strict:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
