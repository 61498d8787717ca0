#!/usr/bin/env python3
"""Plays every case of the behaviour net through tavolin-headless and compares each dump line,
member for member and in order, with the expected file checked in beside it.

A case is one of:
  - tests/dumps/NAME.script, expected in tests/dumps/NAME.jsonl;
  - a script of tests/scripts, expected in tests/dumps/scripts/NAME.jsonl (scripts that start
    the app again on the data an earlier one left run as one case, in turn, on one directory).
Each script names its runner options on a line "# args: ..."; every case runs with
--check-invariants --start game, added where the script does not give them.

  check_dumps.py --runner BIN              compare; exit 1 naming every case that differs
  check_dumps.py --runner BIN --regenerate write every expected file anew
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
SCRIPTS = HERE.parent / "scripts"
# The game logs the agreement pages' addresses, which hold the checkout's own folder.
RESOURCE_ADDRESS = re.compile(r'file://[^"]*?/resources/')

# Scripts of tests/scripts that only make sense in turn on one data directory.
SEQUENCES = {
    "saved_round": ["saved_round_play.script", "saved_round_resume.script"],
}


class Case:
    def __init__(self, name, scripts, expected):
        self.name = name
        self.scripts = scripts
        self.expected = expected


def cases():
    found = [Case(p.stem, [p], p.with_suffix(".jsonl")) for p in sorted(HERE.glob("*.script"))]
    in_sequence = set()
    for name, files in SEQUENCES.items():
        found.append(Case("scripts/" + name, [SCRIPTS / f for f in files],
                          HERE / "scripts" / (name + ".jsonl")))
        in_sequence.update(files)
    for path in sorted(SCRIPTS.glob("*.script")):
        if path.name not in in_sequence:
            found.append(Case("scripts/" + path.stem, [path],
                              HERE / "scripts" / (path.stem + ".jsonl")))
    return found


def options_of(script):
    for line in script.read_text(encoding="utf-8").splitlines():
        if line.startswith("# args:"):
            options = shlex.split(line[len("# args:"):])
            break
    else:
        options = []
    if "--check-invariants" not in options:
        options.insert(0, "--check-invariants")
    if "--start" not in options:
        options[1:1] = ["--start", "game"]
    return options


def play(runner, case):
    """Returns (output lines, None) or (None, reason)."""
    lines = []
    with tempfile.TemporaryDirectory(prefix="tavolin-dumps-") as data_dir:
        for script in case.scripts:
            command = [runner] + options_of(script) + ["--data-dir", data_dir, str(script)]
            run = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                                 timeout=600)
            if run.returncode != 0:
                tail = "\n".join(run.stderr.splitlines()[-15:])
                return None, "{} exited {}: {}\n{}".format(
                    script.name, run.returncode, " ".join(command), tail)
            lines.extend(RESOURCE_ADDRESS.sub("file://RESOURCES/", line)
                         for line in run.stdout.splitlines())
    return lines, None


class Members(list):
    """A JSON object as its (key, value) pairs, in the order written."""


def ordered(text):
    return json.loads(text, object_pairs_hook=Members)


def plain(value):
    if isinstance(value, Members):
        return {k: plain(v) for k, v in value}
    if isinstance(value, list):
        return [plain(v) for v in value]
    return value


def show(value):
    text = json.dumps(plain(value), ensure_ascii=False)
    return text if len(text) <= 300 else text[:300] + "..."


def member(path, key):
    return "{}.{}".format(path, key) if path else key


def first_difference(path, expected, actual):
    """The path of the first member that differs and both values, or None."""
    if isinstance(expected, Members) and isinstance(actual, Members):
        expected_keys = [k for k, _ in expected]
        actual_keys = [k for k, _ in actual]
        for i in range(max(len(expected), len(actual))):
            if i >= len(expected):
                return member(path, actual_keys[i]), "(absent)", show(actual[i][1])
            if i >= len(actual):
                return member(path, expected_keys[i]), show(expected[i][1]), "(absent)"
            if expected_keys[i] != actual_keys[i]:
                return (member(path, "#{}".format(i + 1)), "key " + expected_keys[i],
                        "key " + actual_keys[i])
            found = first_difference(member(path, expected_keys[i]), expected[i][1],
                                     actual[i][1])
            if found:
                return found
        return None
    if isinstance(expected, list) and isinstance(actual, list) and not (
            isinstance(expected, Members) or isinstance(actual, Members)):
        for i in range(max(len(expected), len(actual))):
            item = "{}[{}]".format(path, i)
            if i >= len(expected):
                return item, "(absent)", show(actual[i])
            if i >= len(actual):
                return item, show(expected[i]), "(absent)"
            found = first_difference(item, expected[i], actual[i])
            if found:
                return found
        return None
    # bool is an int to Python: compare the types too, so that true never equals 1.
    if type(expected) is not type(actual) or expected != actual:
        return path or "line", show(expected), show(actual)
    return None


def compare(case, actual):
    if not case.expected.exists():
        return "no expected file {} (run with --regenerate)".format(case.expected.name)
    expected = case.expected.read_text(encoding="utf-8").splitlines()
    for number, (want, got) in enumerate(zip(expected, actual), start=1):
        if want == got:
            continue
        try:
            found = first_difference("", ordered(want), ordered(got))
        except json.JSONDecodeError as error:
            return "dump line {}: not JSON ({}): {}".format(number, error, show(got))
        if found:
            path, was, now = found
            return "dump line {}: member {}: expected {}, got {}".format(number, path, was, now)
        return "dump line {}: same members, different text:\n  expected {}\n  got      {}".format(
            number, want, got)
    if len(expected) != len(actual):
        return "{} dump lines expected, {} made".format(len(expected), len(actual))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True, help="the tavolin-headless binary")
    parser.add_argument("--regenerate", action="store_true",
                        help="write the expected files from this runner instead of comparing")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("names", nargs="*", help="only these cases (default: all)")
    args = parser.parse_args()

    chosen = [c for c in cases() if not args.names or c.name in args.names]
    if args.names and len(chosen) != len(set(args.names)):
        known = ", ".join(c.name for c in cases())
        sys.exit("unknown case among {}; the cases are {}".format(args.names, known))

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda c: (c, play(args.runner, c)), chosen)
        for case, (lines, reason) in results:
            if reason is None and args.regenerate:
                case.expected.parent.mkdir(exist_ok=True)
                case.expected.write_text("".join(l + "\n" for l in lines), encoding="utf-8")
                print("wrote {} ({} dumps)".format(case.expected.relative_to(HERE), len(lines)))
                continue
            if reason is None:
                reason = compare(case, lines)
            if reason:
                failures.append(case.name)
                print("case {}: {}".format(case.name, reason))
            else:
                print("case {}: {} dumps as expected".format(case.name, len(lines)))
    if failures:
        print("{} of {} cases differ: {}".format(len(failures), len(chosen), ", ".join(failures)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
