#!/bin/bash
# The committed in-game menu is what the read-out generator makes from the
# names the pages register now: a page that gains or loses a datum, or a
# hand edit of the read-out, shows here as a difference.
set -u
tests=$1
menubuild=$2
text=$3
generator=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ORKA_IN_GAME_NAMES="$work/names.txt" "$tests" --gtest_filter='InGameMenu.TheTextNamesEveryDatumTheInGamePagesRegister' \
  >"$work/test.log" 2>&1 || { cat "$work/test.log"; echo "FAIL: the content test"; exit 1; }
[ -s "$work/names.txt" ] || { echo "FAIL: the content test listed no names"; exit 1; }
cp "$text" "$work/InGame.menu"
python3 "$generator" "$work/names.txt" "$menubuild" "$work/InGame.menu" || { echo "FAIL: the generator"; exit 1; }
diff -u "$text" "$work/InGame.menu" || { echo "FAIL: run $generator to remake the read-out"; exit 1; }
