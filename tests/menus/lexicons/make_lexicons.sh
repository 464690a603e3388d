#!/usr/bin/env bash
# Writes the lexicon files the locale tests read into the folder $1:
#   two int32 (rows, columns), UTF-16LE cells each ending in a 0 unit, then one
#   int32 per column with the bytes the column takes once loaded (a key: its
#   length + 1; a text: 2 x (its length + 1), summed over the rows after the first).
set -euo pipefail
out=$1
mkdir -p "$out"

le32() {
  local v=$1 hex
  printf -v hex '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255))
  printf "$hex"
}

# lexicon FILE SHRINK ROW... ; cells of a row are separated by '|'; SHRINK is
# taken off the size of every column.
lexicon() {
  local file=$1 shrink=$2
  shift 2
  local rows=$# columns r c row
  local -a cells sizes
  IFS='|' read -r -a cells <<<"$1"
  columns=${#cells[@]}
  for ((c = 0; c < columns; c++)); do sizes[c]=0; done
  r=0
  for row in "$@"; do
    IFS='|' read -r -a cells <<<"$row"
    for ((c = 0; c < columns && r > 0; c++)); do
      if ((c == 0)); then
        sizes[c]=$((sizes[c] + ${#cells[c]} + 1))
      else
        sizes[c]=$((sizes[c] + 2 * (${#cells[c]} + 1)))
      fi
    done
    r=$((r + 1))
  done
  {
    le32 "$rows"
    le32 "$columns"
    for row in "$@"; do
      IFS='|' read -r -a cells <<<"$row"
      for ((c = 0; c < columns; c++)); do printf '%s\0' "${cells[c]}"; done
    done | iconv -f UTF-8 -t UTF-16LE
    for ((c = 0; c < columns; c++)); do le32 $((sizes[c] - shrink)); done
  } >"$out/$file"
}

lexicon menu.lex 0 'Key|English|German' 'MENU_OK|Okay|Gut' 'LINES|Line one\nLine two|Zeile' 'SHARED|old|alt'
lexicon patch.lex 0 'Key|english' 'SHARED|new'
lexicon german_only.lex 0 'Key|German' 'MENU_OK|Gut'
lexicon short_tail.lex 1 'Key|English' 'SHARED|short'
