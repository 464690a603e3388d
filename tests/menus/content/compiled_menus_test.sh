#!/bin/bash
# The menus as the build compiled them into the mod's menu folder, dumped by
# the tool itself, against their texts. The front end's dump also holds the
# server browser's screens it leads to, whose text is Join.menu, and the
# loading screen's debriefing the campaign screen's buttons (Campaign.menu):
# those nodes are left out of the comparison. The in-game screens' text is
# written by hand, as the campaign's is, and not in the dump's layout.
set -u
tool=$1
folder=$2
texts=$3
joinNames=$(grep -ho 'name "[^"]*"' "$texts/Join.menu" "$texts/Campaign.menu")
for m in Fraymark LoadMenu; do
  "$tool" --dump "$folder" $m |
    awk -v names="$joinNames" '
      BEGIN { RS = ""; n = split(names, list, "\n"); for (i = 1; i <= n; i++) skip[list[i]] = 1 }
      { if (match($0, /name "[^"]*"/) && (substr($0, RSTART, RLENGTH) in skip)) next
        out = out (out == "" ? "" : "\n\n") $0 }
      END { print out }' |
    diff -u "$texts/$m.menu" - || exit 1
done
