#!/bin/bash
# Every include in src points down the layers: platform and net (the devices:
# screen, sound, keys, and the network, which do not include each other) <
# sprites < game < the modes (frontend, versus, adventure, which do not include
# each other) < app. Lists each include that points up or sideways and exits 1.
#   bash include_layers.sh BUILD_DIR DATA_DIR FIXTURES_DIR (only the script's place is used)
set -u
SRC="$(cd "$(dirname "$0")/../../src" && pwd)"
rank() {
    case $1 in
        platform | net) echo 0 ;;
        sprites) echo 1 ;;
        game) echo 2 ;;
        frontend | versus | adventure) echo 3 ;;
        app) echo 4 ;;
        *) echo -1 ;;
    esac
}
fail=0
files=0
while IFS= read -r file; do
    files=$((files + 1))
    from=${file#"$SRC"/}
    from=${from%%/*}
    from_rank=$(rank "$from")
    if [ "$from_rank" -lt 0 ]; then
        echo "FAIL: $file: folder $from has no place in the layers"
        fail=1
        continue
    fi
    while IFS= read -r line; do
        target=$(echo "$line" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/')
        case $target in
            */*) ;;
            *) continue ;;  # a header beside the file
        esac
        to=${target%%/*}
        to_rank=$(rank "$to")
        if [ "$to_rank" -lt 0 ]; then
            echo "FAIL: ${file#"$SRC"/}: includes \"$target\", outside the layers"
            fail=1
        elif [ "$to" != "$from" ] && [ "$to_rank" -ge "$from_rank" ]; then
            echo "FAIL: ${file#"$SRC"/}: $from includes \"$target\", which is not below it"
            fail=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$SRC" -name '*.h' -o -name '*.cpp' | sort)
if [ "$files" -lt 1 ]; then
    echo "FAIL: no sources under $SRC"
    fail=1
fi
exit $fail
