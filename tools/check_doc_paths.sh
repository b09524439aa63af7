#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file or folder of the tree that docs/architecture.md names in backquotes must exist, so
# that the note cannot drift from the code unseen. Prints each missing one; exits 1 if any is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
note=${1:-$top/docs/architecture.md}

status=0
count=0
while read -r path; do
    count=$((count + 1))
    if [ ! -e "$top/$path" ]; then
        echo "$note names $path, which does not exist"
        status=1
    fi
done < <(grep -oE '`[A-Za-z0-9_][A-Za-z0-9_.-]*/[A-Za-z0-9_./-]*`' "$note" | tr -d '`' | sort -u)
if [ "$count" -eq 0 ]; then
    echo "$note names no path: is it the note this check is for?"
    exit 1
fi
exit $status
