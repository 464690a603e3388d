#!/bin/bash
# menubuild as a program: one file per named object, the 45-byte NameNode
# file, dumps that give the source back, and bad texts that fail with file and
# line and write nothing.
set -u
tool=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" "$work/out" "$src/menus/Root.menu" "$src/menus/Chain.menu" "$src/menus/Levels.menu" || fail "compile"
files=$(cd "$work/out" && find . -type f | sort | tr '\n' ' ')
[ "$files" = "./Lists/Levels ./Menu/Main ./Menu/Second ./Menu/Third ./Root " ] || fail "files: $files"
cmp "$work/out/Root" "$src/fixtures/NameNode.glyx" || fail "Root differs from the fixture"
"$tool" --dump "$work/out" Menu/Main > "$work/chain.txt" && diff -u "$src/menus/Chain.menu" "$work/chain.txt" \
  || fail "dump of Menu/Main"
"$tool" --dump "$work/out" Lists/Levels > "$work/levels.txt" && diff -u "$src/menus/Levels.menu" "$work/levels.txt" \
  || fail "dump of Lists/Levels"
"$tool" --dump "$work/out" Missing > /dev/null 2>&1 && fail "dump of a missing file succeeded"
# Arguments in the wrong order: a folder named as a text is refused, not thrown over.
mkdir -p "$work/folder"
"$tool" "$src/menus/Root.menu" "$work/folder" 2> "$work/err"
status=$?
[ "$status" -eq 1 ] && grep -qF "$work/folder: cannot read" "$work/err" || fail "a folder as a text: $status $(cat "$work/err")"

# name|text|message
while IFS='|' read -r name text message; do
  printf '%b' "$text" > "$work/$name.menu"
  if "$tool" "$work/bad" "$src/menus/Root.menu" "$work/$name.menu" 2> "$work/err"; then
    fail "$name compiled"
  fi
  grep -qF "$work/$name.menu:$message" "$work/err" || fail "$name: $(cat "$work/err")"
  [ -e "$work/bad" ] && fail "$name wrote files"
done <<'CASES'
typo|NameNode {\n  name "A"\n  "Next nod" none\n}\n|3: no field "Next nod" in orka::glyx::NameNode
class|NameNode {\n  name "A"\n  "Next node" NamNode {}\n}\n|3: unknown class "NamNode"
type|NameNode {\n  name "A"\n\n  "Next node" "abc"\n}\n|4: "abc" is not an object ("Next node" in orka::glyx::NameNode)
CASES

[ "$failures" -eq 0 ] || exit 1
echo "menubuild: all checks passed"
