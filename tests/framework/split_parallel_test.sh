#!/usr/bin/env bash
# Splits puzzles, analyses the parts with GNU parallel (one after another
# when it is missing), merges their JSON lines and compares the result with
# one analysis of the whole puzzle.
#   split_parallel_test.sh PROGRAM PUZZLE...
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The result without the file's name and the times: the verdict, the count
# and its cut-off, then the board. A cut-off count keeps no board: one run
# merges the solutions it found before the limit, the parts all of theirs.
summary() {
  local text first
  text=$("$program" merge)
  first=$(head -n 1 <<<"$text" | sed -e 's/^.*: \([^ ]* solutions=\)/\1/' -e 's/ elapsed=[0-9]*s$//')
  echo "$first"
  case "$first" in
    *cut-off*) ;;
    *) tail -n +2 <<<"$text" ;;
  esac
}

analyse_parts() {
  if command -v parallel >/dev/null && parallel --version 2>/dev/null | grep -q GNU; then
    parallel -j 2 -k "$program" analyse --root "$work" --no-save --json ::: "$@"
  else
    "$program" analyse -j 2 --root "$work" --no-save --json "$@"
  fi
}

failures=0
for puzzle in "$@"; do
  expected=$("$program" analyse --root "$work" --no-save --json "$puzzle" | summary)
  for k in 1 2 5 17; do
    mapfile -t parts < <("$program" analyse --root "$work" --split "$k" "$puzzle" 2>"$work/split.err")
    if [ ${#parts[@]} -eq 0 ] || [ ${#parts[@]} -gt "$k" ]; then
      echo "FAIL $puzzle in $k: ${#parts[@]} parts"; cat "$work/split.err"; failures=$((failures + 1)); continue
    fi
    got=$(analyse_parts "${parts[@]}" | summary)
    if [ "$got" != "$expected" ]; then
      echo "FAIL $puzzle in $k (${#parts[@]} parts):"; echo "expected: $expected"; echo "got:      $got"
      failures=$((failures + 1))
    else
      echo "ok   $puzzle in $k (${#parts[@]} parts): $(head -n 1 <<<"$got")"
    fi
    rm -f -- "${parts[@]}"
  done
  [ -f "$puzzle" ] || { echo "FAIL $puzzle is gone"; failures=$((failures + 1)); }
done
exit $((failures > 0))
