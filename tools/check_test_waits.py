#!/usr/bin/env python3
"""Fails when a test waits with a bound it did not choose.

QtTest's waits that are calls (QTest::qWaitFor, qWaitForWindowExposed, qWaitForWindowActive,
QQuickTest::qWaitForPolish, QSignalSpy::wait) give up after 5 s unless told otherwise, and 5 s
is not enough for a page's read on a machine that runs other work besides. Each such call in the
tests passes its bound (kWaitMs, tests/support/wait_bound.h, unless it means another one).
Prints every offending place and exits 1; with --fix, adds kWaitMs to the calls instead.
"""

import pathlib
import re
import sys

CALL = re.compile(
    r"\b(?:QTest::qWaitFor|QTest::qWaitForWindowExposed|QTest::qWaitForWindowActive|"
    r"QQuickTest::qWaitForPolish)\s*\(|\b(?:spy|\w+Spy|\w+spy)\s*\.\s*wait\s*\("
)


def blanked(text):
    """The text with comments, strings and character literals blanked, offsets kept."""
    out = list(text)
    i = 0
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif text[i] in "\"'":
            quote = text[i]
            j = i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            j += 1
        else:
            i += 1
            continue
        for k in range(i, min(j, n)):
            if out[k] != "\n":
                out[k] = " "
        i = j
    return "".join(out)


def unbounded_calls(text):
    """(offset of the closing parenthesis, line) of each call that passes one argument only."""
    code = blanked(text)
    found = []
    for m in CALL.finditer(code):
        depth = 0
        commas = 0
        i = m.end()
        while i < len(code):
            c = code[i]
            if c in "([{":
                depth += 1
            elif c in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif c == "," and depth == 0:
                commas += 1
            i += 1
        if commas == 0:
            empty = not code[m.end() : i].strip()
            found.append((i, empty, code.count("\n", 0, m.start()) + 1))
    return found


# The host's programs are built apart from the tests' support (some for another platform).
SKIPPED = ("tests/host/",)


def main(argv):
    fix = "--fix" in argv
    skipped = list(SKIPPED) + [a[len("--skip=") :] for a in argv if a.startswith("--skip=")]
    roots = [a for a in argv if not a.startswith("--")] or ["tests"]
    bad = 0
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name == "wait_bound.h":
                continue
            if any(path.as_posix().startswith(s) for s in skipped):
                continue
            text = path.read_text(encoding="utf-8")
            calls = unbounded_calls(text)
            if not calls:
                continue
            if fix:
                for end, empty, _ in reversed(calls):
                    text = text[:end] + ("kWaitMs" if empty else ", kWaitMs") + text[end:]
                path.write_text(text, encoding="utf-8")
                continue
            for _, _, line in calls:
                print(f"{path}:{line}: a wait without its bound (pass kWaitMs)", file=sys.stderr)
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
