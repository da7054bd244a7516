#!/usr/bin/env bash
# Lays the starter files of data/ into a program folder, only where a file is missing,
# so that a rebuild never touches what the user already has.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dest="$1"
mkdir -p "$dest"
if [ -d "$here/data" ]; then
  (cd "$here/data" && find . -type f ! -name 'README*' -print0) |
  while IFS= read -r -d '' f; do
    if [ ! -e "$dest/$f" ]; then
      mkdir -p "$dest/$(dirname "$f")"
      cp "$here/data/$f" "$dest/$f"
    fi
  done
fi
