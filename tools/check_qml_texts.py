#!/usr/bin/env python3
"""Fails when a QML file reads a text of the accessor S that it does not have.

Plain keys are read as S.<key>; keys with arguments (and byKey) as S.fmt.<key>(...). Keys that
the catalog marks unread have no member. Prints every offending place and exits 1.
"""

import argparse
import os
import re
import sys

from gen_catalog import CatalogError, read_catalog

READ = re.compile(r"(?<![\w.])S\.(\w+)(?:\.(\w+))?")


def catalog_members(path):
    rows = read_catalog(path)
    plain = {row.key for row in rows if row.kind == "plain"}
    fmt = {"byKey"} | {row.key for row in rows if row.kind == "args"}
    return plain, fmt


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalog", required=True)
    parser.add_argument("roots", nargs="+")
    opts = parser.parse_args()
    try:
        plain, fmt = catalog_members(opts.catalog)
    except CatalogError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    faults = []
    scanned = 0
    for root in opts.roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith(".qml"):
                    continue
                path = os.path.join(folder, name)
                scanned += 1
                with open(path, encoding="utf-8") as f:
                    for no, line in enumerate(f, start=1):
                        code = line.split("//", 1)[0]
                        for m in READ.finditer(code):
                            member, sub = m.group(1), m.group(2)
                            if member == "fmt":
                                if sub not in fmt:
                                    faults.append(f"{path}:{no}: S.fmt.{sub} is no text with arguments")
                            elif member not in plain:
                                faults.append(f"{path}:{no}: S.{member} is no text of the catalog")
    for fault in faults:
        print(fault)
    print(f"{scanned} QML files scanned, {len(faults)} unknown text names")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
