# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the package tests; sourced, not run. The caller sets -euo pipefail.

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# build_deb CPACK BUILD_DIR OUT_DIR: packs the built tree into OUT_DIR and sets $deb to the package.
build_deb()
{
    local cpack=$1 build=$2 out=$3 debs
    echo "== cpack"
    mkdir -p "$out"
    "$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
        { cat "$out/cpack.log"; fail "cpack failed"; }
    debs=("$out"/contalesto_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
        fail "expected one contalesto .deb, got: ${debs[*]}"
    deb=${debs[0]}
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
    echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
}

# window_shown PID: whether the game's main window, set by this very process, is on $DISPLAY.
window_shown()
{
    local id
    for id in $(xwininfo -root -tree | awk '/"Contalesto": \(/ { print $1 }'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" && return 0
    done
    return 1
}

# expect_game_running PID LOG: waits for the game's window on $DISPLAY, lets it run past its
# start (loading the character, the first words) and checks it is still running, found its
# character and its Italian voice.
expect_game_running()
{
    local pid=$1 log=$2 shown=no
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "the game exited"; }
        if window_shown "$pid"; then
            shown=yes
            break
        fi
        sleep 0.1
    done
    [ $shown = yes ] || { cat "$log"; fail "no Contalesto window on $DISPLAY"; }
    sleep 3
    kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "the game exited after showing its window"; }
    if grep -q 'Impossibile caricare' "$log"; then
        cat "$log"
        fail "the game could not load its character"
    fi
    # Without a sound server the voice is there but nothing is heard: that is no fault of the
    # package.
    if grep -v 'no sound from the audio output' "$log" | grep -q "no Italian speech\|Can't read dictionary"; then
        cat "$log"
        fail "the game found no Italian voice"
    fi
}
