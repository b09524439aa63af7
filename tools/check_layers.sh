#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of docs/architecture.md, checked: every project include of the shipped code must be
# one its folder may make. Tests, fuzzers, benchmarks and tools may include anything.
# Prints each include that crosses a layer the wrong way; exits 1 if there is one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# folder: what its files may include (folders end in /, single headers are named in full).
# Number words are the plain bottom layer: the voice reads them too. The game knows the
# character only through its interface, never the wizard behind it.
allowed_for()
{
    case $1 in
    numbers) echo "numbers/" ;;
    ui) echo "ui/ numbers/" ;;
    character) echo "character/ numbers/" ;;
    game) echo "game/ numbers/ ui/ character/agent.h character/character.h" ;;
    app) echo "app/ game/ numbers/ ui/ character/" ;;
    esac
}

status=0
for layer in numbers ui character game app; do
    allowed=$(allowed_for "$layer")
    while IFS=: read -r file line include; do
        ok=0
        for a in $allowed; do
            case $a in
            */) [[ $include == "$a"* ]] && ok=1 ;;
            *) [[ $include == "$a" ]] && ok=1 ;;
            esac
        done
        if [ $ok -eq 0 ]; then
            echo "$file:$line: $layer/ may not include \"$include\" (allowed: $allowed)"
            status=1
        fi
    done < <(cd "$top" && grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
        --include='*.h' --include='*.cpp' "$layer" |
        grep -vE '^[^:]*/(tests|fuzz)/' |
        sed -E 's/^([^:]*):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')
done
exit $status
