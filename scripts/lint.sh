#!/usr/bin/env bash
# Fails on a clang-format difference in our C++, an include against the layering (src/core
# includes nothing of features/, app_router/ or app/; src/features nothing of app/; a feature's
# domain/ nothing of api/) or a qmllint warning in our QML, a Text without its text format, an
# eliding text without its tool tip, a braced temporary inside a co_await expression, a member
# touched after a co_await without a CoGuard check, a test's wait without its bound, or a test
# registered without tarvolt_add_test. Run by test.sh after the build (compiler warnings already
# fail the build).
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find api host src tests tools -name '*.cpp' -o -name '*.h')
fi
existing=()
for f in "${sources[@]}"; do [[ -f "$f" ]] && existing+=("$f"); done
if ! clang-format --dry-run --Werror "${existing[@]}" 2>/tmp/tarvolt-clang-format.$$; then
  cat /tmp/tarvolt-clang-format.$$ >&2
  rm -f /tmp/tarvolt-clang-format.$$
  echo "lint: clang-format differences (run clang-format -i on the files above)" >&2
  exit 1
fi
rm -f /tmp/tarvolt-clang-format.$$

# The arrows point one way: the core knows no feature, router or root object; features know no
# root object (they reach the window through core interfaces); a feature's domain knows its own
# values only (its data/ reads the server's records into them).
layering=0
while IFS= read -r hit; do
  echo "$hit" >&2
  layering=1
done < <(
  grep -rn -E '#include "(features|app_router|app)/' src/core --include='*.cpp' --include='*.h' || true
  grep -rn -E '#include "app/' src/features --include='*.cpp' --include='*.h' || true
  find src/features -path '*/domain/*' \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -r grep -n -H -E '#include "api/' || true
)
if [[ $layering -ne 0 ]]; then
  echo "lint: includes against the layering above (core: no features/, app_router/, app/;" \
    "features: no app/; a feature's domain: no api/)" >&2
  exit 1
fi

# A Text states its format: left to Qt, a server's value that looks like markup is drawn as HTML.
if ! python3 tools/check_qml_plain_text.py src/app src/app_router src/core src/features src/style; then
  echo "lint: Text without textFormat" >&2
  exit 1
fi

# A text cut short shows its whole text in a tool tip.
if ! python3 tools/check_qml_elision.py src/app src/core/widgets src/features; then
  echo "lint: eliding texts without ElisionTip" >&2
  exit 1
fi

# GCC 12 destroys a braced temporary of a co_await expression twice.
if ! python3 tools/check_coawait_temporaries.py src tests host; then
  echo "lint: braced temporaries inside co_await" >&2
  exit 1
fi

# An object can go while its coroutine waits: what the coroutine touches of it after a co_await
# comes after a CoGuard check.
if ! python3 tools/check_coawait_members.py src; then
  echo "lint: members touched after co_await without a CoGuard check" >&2
  exit 1
fi

# A test's wait gives up after the tests' one bound (tests/support/wait_bound.h), not after
# QtTest's 5 s: on a machine busy with other work a page's read takes longer than that.
if ! python3 tools/check_test_waits.py tests; then
  echo "lint: waits without their bound" >&2
  exit 1
fi

# Every test is registered by tarvolt_add_test, which decides what a passing run is; a bare
# add_test would pass a program that ended early with status 0.
if bare=$(grep -rn --include=CMakeLists.txt --include='*.cmake' -E '^[[:space:]]*add_test[[:space:]]*\(' \
  CMakeLists.txt cmake src host tests | grep -v '^cmake/testing/'); then
  printf '%s\n' "$bare" >&2
  echo "lint: tests registered with add_test instead of tarvolt_add_test" >&2
  exit 1
fi

if ! out=$(cmake --build build --target all_qmllint 2>&1); then
  grep -E -A3 '^(Warning|Error|Info)' <<<"$out" >&2 || printf '%s\n' "$out" >&2
  echo "lint: qmllint warnings" >&2
  exit 1
fi
echo "lint: clang-format, layering and qmllint clean"
