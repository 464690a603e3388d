#!/bin/bash
# The menu archive takes the files the compilations list, not everything the
# build's menu folder holds: a file left there by an earlier build (a text
# removed since) stays out, and a file two compilations make is packed once.
set -u
cmake=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/made1/Menu" "$work/made2/Menu" "$work/menu/Old"
echo a >"$work/made1/Menu/Main"
echo b >"$work/made1/Root"
echo a >"$work/made2/Menu/Main"
echo stale >"$work/menu/Old/Removed"
"$cmake" -DFROM="$work/made1" -DTO="$work/menu" -DLIST="$work/one.list" -P "$src/cmake/OrkaMenusPublish.cmake" \
  || fail "publish one"
"$cmake" -DFROM="$work/made2" -DTO="$work/menu" -DLIST="$work/two.list" -P "$src/cmake/OrkaMenusPublish.cmake" \
  || fail "publish two"
[ "$(cat "$work/one.list" | tr '\n' ' ')" = "Menu/Main Root " ] || fail "list one: $(cat "$work/one.list")"
cmp -s "$work/menu/Root" "$work/made1/Root" || fail "Root not copied"

# A packer that only says what it was given.
printf '#!/bin/bash\necho "$@"\n' >"$work/pack"
chmod +x "$work/pack"
args=$("$cmake" -DPACK="$work/pack" -DARCHIVE="$work/out.tsa" \
  "-DFOLDERS=$work/menu=menu/=$work/one.list,$work/two.list" -P "$src/app/content/PackFolders.cmake") \
  || fail "pack"
[ "$args" = "$work/out.tsa menu/Menu/ $work/menu/Menu/Main menu/ $work/menu/Root" ] || fail "packed: $args"

[ $failures -eq 0 ] && echo "all passed"
exit $failures
