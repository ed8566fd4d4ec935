#!/usr/bin/env bash
# "PROGRAM render" from the executable, through its window module, with no
# display: a PNG and an SVG of a puzzle, and the errors.
#   render_cli_test.sh PROGRAM PUZZLE
set -uo pipefail
program=$1 puzzle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SUDOKU_ANALYSE_ROOT="$work/root" DISPLAY= WAYLAND_DISPLAY=
"$program" render "$puzzle" -o "$work/a.png" --scale 1.5 || fail "png"
head -c 8 "$work/a.png" | od -c | grep -q 'P   N   G' || fail "no PNG written"
"$program" render "$puzzle" -o "$work/a.svg" || fail "svg"
grep -q "<svg" "$work/a.svg" || fail "no SVG written"
"$program" render "$puzzle" -o "$work/a.gif" 2>/dev/null; [ $? -eq 2 ] || fail "a .gif is no usage error"
"$program" render "$puzzle" 2>/dev/null; [ $? -eq 2 ] || fail "no -o is no usage error"
err=$("$program" render "$work/missing.txt" -o "$work/b.png" 2>&1); [ $? -eq 1 ] || fail "a missing file does not fail"
grep -q "missing.txt" <<<"$err" || fail "the error does not name the file: $err"
[ ! -e "$work/b.png" ] || fail "a picture of a missing file"
[ ! -e "$work/root" ] || fail "render wrote into the root folder"
"$program" render --help | grep -q -- "--solution" || fail "help"
echo ok
