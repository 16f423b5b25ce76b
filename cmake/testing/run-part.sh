#!/usr/bin/env bash
# run-part.sh <part> <parts> <program> [argument...]
#
# Runs part <part> (1..<parts>) of a QtTest program: its test functions and their data rows are
# dealt out in turn to <parts> parts, and this part runs its share in one run of the program. A
# long program so runs as a few CTest tests side by side (tarvolt_add_test's PARTS), and a
# function or row added later lands in one of the parts by itself. Exits 1 when the program
# cannot list its functions.
set -euo pipefail
part=$1
parts=$2
program=$3
shift 3
# "-datatags" prints "Class function tag" for each row of a data-driven function and
# "Class function" for a function without rows (the global data's rows are left to the program).
if ! listing=$("$program" -datatags); then
  echo "run-part: $program -datatags failed" >&2
  exit 1
fi
selected=()
index=0
while IFS= read -r line; do
  [[ -z "$line" ]] && continue
  rest=${line#* }
  function=${rest%% *}
  if [[ "$rest" == *" "* ]]; then
    unit="$function:${rest#* }"
  else
    unit=$function
  fi
  if ((index % parts == part - 1)); then selected+=("$unit"); fi
  index=$((index + 1))
done <<<"$listing"
if ((${#selected[@]} == 0)); then
  echo "run-part: part $part of $parts of $program has nothing to run" >&2
  exit 1
fi
exec "$program" "$@" "${selected[@]}"
