#!/usr/bin/env python3
"""Fails when a QML text that elides carries no ElisionTip.

A text cut short with an ellipsis must show its whole text in a tool tip while the pointer rests
on it (`ElisionTip {}` inside the Text; `ElidingText` makes its own the first time it is cut).
Prints every offending place and exits 1; with --fix it adds the tip instead.
"""

import argparse
import pathlib
import re
import sys

ELIDE = re.compile(r"^\s*elide:\s*(Text\.)?Elide(Right|Left|Middle)\b")
OPENING = re.compile(r"\{\s*(//.*)?$")


def enclosing_block(lines, at):
    """The (first, last) line indices of the object block that holds line `at`."""
    depth = 0
    first = at
    while first >= 0:
        line = lines[first].split("//")[0]
        depth += line.count("}") - line.count("{")
        if depth < 0:
            break
        first -= 1
    depth = 0
    last = first
    while last < len(lines):
        line = lines[last].split("//")[0]
        depth += line.count("{") - line.count("}")
        if depth == 0:
            break
        last += 1
    return first, last


def check(path, fix):
    lines = path.read_text(encoding="utf-8").split("\n")
    offences = []
    inserts = []
    for at, line in enumerate(lines):
        if not ELIDE.match(line):
            continue
        first, last = enclosing_block(lines, at)
        if first < 0 or last >= len(lines):
            continue
        if "ElisionTip" in "\n".join(lines[first:last + 1]):
            continue
        offences.append(f"{path}:{at + 1}: eliding text without ElisionTip")
        indent = re.match(r"\s*", line).group(0)
        inserts.append((last, indent))
    if fix and inserts:
        for last, indent in sorted(set(inserts), reverse=True):
            lines[last:last] = ["", indent + "ElisionTip {}"]
        path.write_text("\n".join(lines), encoding="utf-8")
    return offences


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fix", action="store_true")
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()
    offences = []
    for root in args.roots:
        root = pathlib.Path(root)
        paths = [root] if root.is_file() else sorted(root.rglob("*.qml"))
        for path in paths:
            offences.extend(check(path, args.fix))
    if args.fix:
        return 0
    for line in offences:
        print(line, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
