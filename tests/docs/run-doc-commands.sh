#!/usr/bin/env bash
# Runs the commands a documentation page shows: every block fenced as ```sh runs, in order, with
# bash -euo pipefail in a fresh folder that holds a link `build` to the build tree (so the pages'
# `build/bin/...` commands work as they do from the repository's top) and `server` to the
# project's server files. Blocks fenced otherwise are shown only. Also checks that every relative
# link of the page names a file that exists.
# Usage: run-doc-commands.sh PAGE.md SOURCE_DIR BUILD_DIR
set -euo pipefail
page=$1 src=$2 build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build"
ln -s "$src/server" "$work/server"
ln -s "$src/tools" "$work/tools"

status=0
pagedir=$(dirname "$page")
# Relative links: [text](path) or [text](path#anchor), not URLs.
while read -r link; do
  target=${link%%#*}
  [ -n "$target" ] || continue
  if [ ! -e "$pagedir/$target" ]; then
    echo "$page: the link $link names no file"
    status=1
  fi
done < <(grep -o '\]([^)]*)' "$page" | sed 's/^](\(.*\))$/\1/' | grep -v -E '^[a-z]+:' || true)

blocks=0
awk -v dir="$work" '
  /^```sh[[:space:]]*$/ { n++; file = sprintf("%s/block%02d.sh", dir, n); inblock = 1; next }
  /^```/ && inblock { inblock = 0; close(file); next }
  inblock { print > file }
' "$page"
for block in "$work"/block*.sh; do
  [ -e "$block" ] || continue
  blocks=$((blocks + 1))
  echo "--- $(basename "$block") of $page:"
  cat "$block"
  if ! (cd "$work" && timeout 300 bash -euo pipefail "$block"); then
    echo "$page: $(basename "$block") failed"
    status=1
  fi
done
echo "$page: $blocks command blocks run"
exit $status
