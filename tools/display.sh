# SPDX-License-Identifier: GPL-3.0-or-later
# An X display of our own with the openbox window manager, as a desktop has, for ./check and
# bench/run: the tests and probes neither need nor disturb the developer's display.
# Sourced, not run.
#
#   start_display [WxH] || exit 1
#                              starts Xvfb (1280x1024 unless told) and openbox, exports DISPLAY,
#                              waits for the manager; fails only when Xvfb does not start
#   stop_display               ends both (call it from the caller's EXIT trap)

display_pids=()

start_display()
{
    local file size=${1:-1280x1024}
    file=$(mktemp)
    Xvfb -displayfd 4 -screen 0 "${size}x24" -nolisten tcp 4>"$file" >/dev/null 2>&1 &
    display_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        sleep 0.1
    done
    if [ ! -s "$file" ]; then
        rm -f "$file"
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$file")"
    export DISPLAY
    rm -f "$file"
    openbox >/dev/null 2>&1 &
    local wm=$!
    display_pids+=("$wm")
    # The window manager has taken the display once it names itself on the root window; tests
    # that start before then would see no frames and no activation. A loaded machine may take a
    # while; past half a minute the tests go ahead and say what they miss.
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    echo "warning: openbox has not taken the display" >&2
    return 0
}

stop_display()
{
    local i
    for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
        kill "${display_pids[i]}" 2>/dev/null || true
        wait "${display_pids[i]}" 2>/dev/null || true
    done
    display_pids=()
    return 0
}
