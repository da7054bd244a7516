#!/bin/sh
# Keeps core's one direction of dependence: no Qt header anywhere in core, and each core
# folder includes only itself and the folders below it in this order (top first).
# Usage: check-layers.sh <core folder>
order="web pipeline input run options settings platform frame"
core=${1:?core folder}
status=0

rank() {
    i=0
    for f in $order; do
        [ "$f" = "$1" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo -1
}

if grep -rEn '#include *[<"]Q' "$core"; then
    echo "core includes a Qt header (above)"
    status=1
fi

for dir in "$core"/*/; do
    folder=$(basename "$dir")
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "core/$folder is not in the layer order"
        status=1
        continue
    fi
    # Every include of another core folder, as file:line:folder.
    grep -rEn '#include *"core/[a-z_]+/' "$dir" | sed -E 's#^([^:]*:[0-9]+):.*"core/([a-z_]+)/.*#\1 \2#' |
    while read -r where used; do
        r=$(rank "$used")
        if [ "$r" -lt 0 ] || [ "$r" -lt "$own" ]; then
            echo "$where: core/$folder includes core/$used, which is not below it"
            echo bad
        fi
    done | grep -v '^bad$' && status=1
done
exit $status
