#!/usr/bin/env python3
"""Fails when a co_await expression builds a braced class temporary.

GCC 12 destroys such a temporary twice when the awaited call suspends (a heap corruption that
shows up far from its cause, often only under load). Name the value in a local before the
co_await instead. Prints every offending place and exits 1.
"""

import pathlib
import re
import sys

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
KEYWORD = re.compile(r"\bco_(await|return|yield)\b")
BRACED = re.compile(r"[A-Za-z_>]\s*\{")
# A lambda body inside the expression is code of its own, not a temporary.
LAMBDA = re.compile(r"\)\s*(?:mutable\s*)?(?:->[^{;]*)?\{")


def full_expression(text, start):
    depth = 0
    end = start
    while end < len(text):
        c = text[end]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                break
        elif c == ";" and depth == 0:
            break
        end += 1
    return text[start:end]


def offences(path):
    raw = path.read_text(encoding="utf-8")
    # Blank out comments and strings but keep the line count.
    text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), raw)
    text = STRING.sub('""', text)
    for match in KEYWORD.finditer(text):
        expr = full_expression(text, match.end())
        if match.group(1) != "await" and "co_await" not in expr:
            continue
        if BRACED.search(expr) and not LAMBDA.search(expr):
            line = text.count("\n", 0, match.start()) + 1
            yield f"{path}:{line}: {' '.join(expr.split())[:160]}"


def main(roots):
    found = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                found.extend(offences(path))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print("braced temporaries inside co_await above: name them in a local first",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src", "tests", "host"]))
