#!/usr/bin/env python3
"""Fails when a QML `Text` element does not say its text format.

Qt reads a `Text` without `textFormat` as rich text when its content looks like markup, so a
server's value ("<b>", an image tag) would be drawn as HTML. Every `Text` states its format
(`Text.PlainText` unless it draws markup of our own). Prints every offending place and exits 1;
with --fix it adds `textFormat: Text.PlainText` instead.
"""

import argparse
import pathlib
import re
import sys

OPENING = re.compile(r"^(\s*)(?:[\w.]+\s*:\s*)?Text\s*\{\s*$")


def check(path, fix):
    lines = path.read_text(encoding="utf-8").split("\n")
    offences = []
    inserts = []
    for at, line in enumerate(lines):
        match = OPENING.match(line)
        if not match:
            continue
        depth = 0
        body = []
        for inner in lines[at:]:
            code = inner.split("//")[0]
            depth += code.count("{") - code.count("}")
            body.append(code)
            if depth == 0:
                break
        if not any("textFormat" in b for b in body):
            offences.append(f"{path}:{at + 1}: Text without textFormat")
            inserts.append((at + 1, match.group(1) + "    "))
    if fix and inserts:
        for at, indent in sorted(inserts, reverse=True):
            lines.insert(at, indent + "textFormat: Text.PlainText")
        path.write_text("\n".join(lines), encoding="utf-8")
    return offences


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fix", action="store_true")
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()
    offences = []
    for root in map(pathlib.Path, args.roots):
        for path in [root] if root.is_file() else sorted(root.rglob("*.qml")):
            offences.extend(check(path, args.fix))
    if not args.fix:
        for line in offences:
            print(line, file=sys.stderr)
    return 1 if offences and not args.fix else 0


if __name__ == "__main__":
    sys.exit(main())
