#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_package.sh CPACK BUILD_DIR
# Builds the Debian package from an already built tree, unpacks it into a scratch root (no
# system install), checks what it installs with the desktop's own validators and lintian, then
# starts the unpacked game on $DISPLAY: it must open its window and keep running without the
# character-load or voice error. Exits 77 (skipped) after the file checks when there is no
# display. tst_package_install.sh installs the same package into a bare Debian.
set -euo pipefail
. "$(dirname "$0")/package_lib.sh"
cpack=$1
build=$(cd "$2" && pwd)

scratch=$(mktemp -d "$build/package-test.XXXXXX")
game_pid=""
cleanup()
{
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

build_deb "$cpack" "$build" "$scratch/out"

echo "== control fields"
[ "$(dpkg-deb -f "$deb" Package)" = contalesto ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps found the libraries the program links; the faces and the voice are declared.
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libpulse0 \
    libespeak-ng1 fonts-liberation fonts-dejavu-core espeak-ng-data; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done

echo "== unpacked files"
root="$scratch/root"
dpkg -x "$deb" "$root"
app_id=org.example.Contalesto
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
png="$root/usr/share/icons/hicolor/32x32/apps/$app_id.png"
svg="$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
game="$root/usr/bin/contalesto"
for f in "$desktop" "$metainfo" "$png" "$svg" "$game" "$root/usr/share/man/man6/contalesto.6.gz" \
    "$root/usr/share/doc/contalesto/copyright" "$root/usr/share/doc/contalesto/changelog.gz"; do
    [ -f "$f" ] || fail "missing ${f#"$root"}"
done
[ -x "$game" ] || fail "the program is not executable"
file -b "$game" | grep -q 'ELF.*stripped' || fail "program not a stripped ELF: $(file -b "$game")"
file -b "$png" | grep -q 'PNG image data, 32 x 32' || fail "32x32 icon is $(file -b "$png")"
file -b "$svg" | grep -q 'SVG' || fail "scalable icon is $(file -b "$svg")"
# The desktop entry starts the installed program and names the installed icons.
grep -qx 'Exec=contalesto' "$desktop" || fail "Exec does not start contalesto"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the desktop entry"

echo "== desktop-file-validate"
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; fail "desktop-file-validate"; }
echo "${out:-(clean)}"
# Hints are advice (several main categories are on purpose); errors and warnings are not.
grep -Eq '(error|warning):' <<<"$out" && fail "desktop-file-validate complained"

echo "== appstreamcli validate"
appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli validate"

echo "== lintian"
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) || fail "lintian"

if [ -z "${DISPLAY:-}" ]; then
    echo "No DISPLAY: the unpacked game was not started."
    exit 77
fi

echo "== the unpacked game on $DISPLAY"
mkdir "$scratch/home" "$scratch/cwd"
mkdir -m 700 "$scratch/runtime"
log="$scratch/game.log"
# An empty working directory and home: the game must find everything inside itself.
(cd "$scratch/cwd" && HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb exec "$game") >"$log" 2>&1 &
game_pid=$!
expect_game_running "$game_pid" "$log"
echo "The unpacked game shows its window and runs."
