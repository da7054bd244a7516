#!/usr/bin/env bash
# Lays the starter files of data/ (reference files, the remarks phrase lists and layout
# history, the read-me the Help menu shows) into a program folder, only where a file is
# missing, so that a rebuild never touches what the user already has. The program looks its files
# up without regard to case, so a file the user keeps under another case (DXCC_MAS.TXT for
# dxcc_mas.txt) counts as present and is not shadowed by a starter copy.
# Also copies the country file from the system's ham-radio files and writes the
# configuration file for this folder, each when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dest="$1"
mkdir -p "$dest"

# True when folder $1 holds an entry named $2, compared without regard to case.
has_nocase() {
  local dir="$1" want="${2,,}" entry base
  [ -d "$dir" ] || return 1
  for entry in "$dir"/* "$dir"/.[!.]*; do
    base="${entry##*/}"
    if [ -e "$entry" ] && [ "${base,,}" = "$want" ]; then return 0; fi
  done
  return 1
}

if [ -d "$here/data" ]; then
  (cd "$here/data" && find . -type f ! -name 'README*' ! -name '.*' -print0) |
  while IFS= read -r -d '' f; do
    f="${f#./}"
    sub="$(dirname "$f")"
    if ! has_nocase "$dest/$sub" "$(basename "$f")"; then
      mkdir -p "$dest/$sub"
      cp "$here/data/$f" "$dest/$f"
    fi
  done
fi

cty_src=/usr/share/hamradio-files/cty.dat
if ! has_nocase "$dest" cty.dat; then
  if [ -f "$cty_src" ]; then
    cp "$cty_src" "$dest/cty.dat"
  else
    echo "lay-program-folder: $cty_src not found (package hamradio-files); copy a cty.dat into $dest" >&2
  fi
fi

if ! has_nocase "$dest" Wavecart_cfg.ini; then
  bash "$here/scripts/make-cfg.sh" "$dest" ||
    echo "lay-program-folder: no Wavecart_cfg.ini written; the program will open its settings window" >&2
fi
