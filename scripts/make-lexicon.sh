#!/usr/bin/env bash
# Writes a lexicon file from a text table: one row per line, cells separated
# by tabs, the first row the language names ("Key", then one language per
# column), blank lines and lines starting with "#" skipped.
# Usage: scripts/make-lexicon.sh TABLE OUTPUT
# The file: two int32 (rows, columns), UTF-16LE cells each ending in a 0 unit,
# then one int32 per column with the bytes the column takes once loaded (a
# key: its length + 1; a text: 2 x (its length + 1), over the rows after the
# first).
set -euo pipefail
table=$1
out=$2

le32() {
  local v=$1 hex
  printf -v hex '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255))
  printf "$hex"
}

rows=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  [[ -z "$line" || "$line" == \#* ]] && continue
  rows+=("$line")
done <"$table"
((${#rows[@]} > 0)) || { echo "make-lexicon: $table has no rows" >&2; exit 1; }

IFS=$'\t' read -r -a cells <<<"${rows[0]}"
columns=${#cells[@]}
sizes=()
for ((c = 0; c < columns; c++)); do sizes[c]=0; done
for ((r = 1; r < ${#rows[@]}; r++)); do
  IFS=$'\t' read -r -a cells <<<"${rows[r]}"
  ((${#cells[@]} == columns)) || { echo "make-lexicon: $table: row $((r + 1)) has ${#cells[@]} cells, not $columns" >&2; exit 1; }
  for ((c = 0; c < columns; c++)); do
    # Lengths in UTF-16 units.
    n=$(printf '%s' "${cells[c]}" | iconv -f UTF-8 -t UTF-16LE | wc -c)
    n=$((n / 2))
    if ((c == 0)); then sizes[c]=$((sizes[c] + n + 1)); else sizes[c]=$((sizes[c] + 2 * (n + 1))); fi
  done
done

tmp="$out.tmp"
{
  le32 "${#rows[@]}"
  le32 "$columns"
  for row in "${rows[@]}"; do
    IFS=$'\t' read -r -a cells <<<"$row"
    for ((c = 0; c < columns; c++)); do printf '%s\0' "${cells[c]}"; done
  done | iconv -f UTF-8 -t UTF-16LE
  for ((c = 0; c < columns; c++)); do le32 "${sizes[c]}"; done
} >"$tmp"
mv "$tmp" "$out"
