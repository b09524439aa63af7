#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_own_display.sh WIDTHxHEIGHT PROGRAM [ARGS…]
# Runs PROGRAM on an X display of its own, of that size, with the openbox window manager: a
# real window on a smaller screen than the one ./check gives, without changing that one.
set -euo pipefail
size=$1
shift
. "$(dirname "$0")/../tools/display.sh"
trap stop_display EXIT
start_display "$size"
"$@"
