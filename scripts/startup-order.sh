#!/usr/bin/env bash
# Writes src/app_startup_order.txt: the functions of the application library that run while the
# sign-in page or the dashboard (a remembered session) opens, to the end of its first second, and
# the compiled QML documents among them, which the shipped library's link places together. Run it
# after larger changes to start-up; a stale list costs memory, never correctness. Needs valgrind
# and a Release tree:
#   BUILD_TYPE=Release BUILD_DIR=build-release scripts/setup.sh startup_probe_client bench_startup
#   scripts/startup-order.sh [build-release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Under the profiler the dashboard's figures arrive long after its first frame: the probe waits
# for them (the code that builds the page's sections runs in the second after the first frame).
TARVOLT_PROBE_SETTLE_MS=15000 TARVOLT_PROBE_WRAPPER="valgrind --tool=callgrind --demangle=no --dump-instr=no \
--compress-strings=no --compress-pos=no --callgrind-out-file=$out/cg.%p" \
  scripts/run-tests.sh --run "$build/tests/bench_startup" 1 >/dev/null
# Every function of the library that ran, in the order the profiles first name them (by mangled
# name, as the linker knows them).
python3 - "$out" >src/app_startup_order.txt <<'PY'
import glob, os, sys
seen = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "cg.*")), key=os.path.getmtime):
    library = None
    for line in open(path, errors="replace"):
        if line.startswith("ob="):
            library = line[3:].strip()
        elif line.startswith("fn=") and library and library.endswith("/libapp.so"):
            name = line[3:].strip()
            if not name.startswith("0x"):
                seen.setdefault(name, None)
# Beside the code of each QML document that ran, its compiled unit (its qmlData).
prefix = "_ZN21QmlCacheGeneratedCode"
for name in list(seen):
    if name.startswith(prefix):
        rest = name[len(prefix):]
        digits = len(rest) - len(rest.lstrip("0123456789"))
        if digits:
            length = int(rest[:digits])
            document = rest[:digits + length]
            seen.setdefault(prefix + document + "7qmlDataE", None)
print("\n".join(seen))
PY
wc -l src/app_startup_order.txt
