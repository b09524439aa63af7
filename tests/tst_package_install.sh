#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_package_install.sh CPACK BUILD_DIR
# Installs the freshly built package with apt into a bare Debian 12 of its own, as a new user
# would find it: a debootstrap --variant=minbase root in BUILD_DIR/debian-root, kept between runs
# so a later run only refreshes it. Checks there that the installed program opens its window (on
# an Xvfb display with openbox of this test's own), that fontconfig resolves the design's faces
# to the packages the window is measured in, that the Italian voice data is there, and that
# removing the package leaves none of its files behind. Mirror and suites come from the host's
# own apt configuration. Needs root; exits 77 (skipped) when not root or when the package
# registry cannot be reached (a root kept from an earlier run installs from apt's cache then).
# CONTALESTO_PACKAGE_SCREENSHOT=file.png also saves the test display (imagemagick's import).
set -euo pipefail
. "$(dirname "$0")/package_lib.sh"
cpack=$1
build=$(cd "$2" && pwd -P) # physical: compared with /proc/*/root below
suite=bookworm
root=$build/debian-root

skip()
{
    echo "SKIP: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] ||
    skip "installing into a debootstrap root needs root (debootstrap, chroot, mount)"

scratch=$(mktemp -d "$build/package-install.XXXXXX")
mounts=()
game_pid=""
xvfb_pid=""
wm_pid=""
cleanup()
{
    local i pid
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    # Whatever else runs inside the root was started from here, and holds its mounts.
    for pid in $(processes_in_root); do
        kill "$pid" 2>/dev/null || true
    done
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Pids of the processes whose root directory is the test root.
processes_in_root()
{
    local link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && basename "${link%/root}"
    done
    return 0
}

# in_root COMMAND…: runs a command inside the root with a plain environment.
in_root()
{
    chroot "$root" "${root_env[@]}" "$@" </dev/null
}

# The root's installation state of the package, empty when dpkg does not know it.
package_status()
{
    in_root dpkg-query -W -f '${db:Status-Status}' contalesto 2>/dev/null || true
}

# Every "URI SUITE" of the host's enabled deb sources, one-line and deb822 formats.
host_sources()
{
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed 's/#.*//' "$f" | awk '$1 == "deb" {
            i = 2
            if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
            print $i, $(i + 1)
        }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'function flush(  n, m, i, j, u, s) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    n = split(uris, u, " "); m = split(suites, s, " ")
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
                }
                types = uris = suites = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                key = tolower(substr($0, 1, index($0, ":") - 1))
                value = substr($0, index($0, ":") + 1)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "enabled") enabled = tolower(value)
                gsub(/^[ \t]+|[ \t]+$/, "", enabled)
            }
            END { flush() }' "$f"
    done
}

# The host's mirror for the suite, else the one it uses for its own release.
sources=$(host_sources)
mirror=$(awk -v s=$suite '$2 == s { print $1; exit }' <<<"$sources")
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$mirror" ] || mirror=$(awk -v s="$host_release" '$2 == s { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || fail "no Debian mirror in the host's apt configuration (/etc/apt/sources.list*)"
mirror=${mirror%/}
# apt's own proxy, for debootstrap's downloads and apt inside the root alike.
eval "$(apt-config shell http_proxy Acquire::http::Proxy)"
[ -n "${http_proxy:-}" ] && export http_proxy
root_env=(/usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8
    DEBIAN_FRONTEND=noninteractive ${http_proxy:+"http_proxy=$http_proxy"})

# One run at a time owns the root.
exec 9>"$build/debian-root.lock"
flock 9

reachable=yes
wget -q -O /dev/null --timeout=20 --tries=2 "$mirror/dists/$suite/InRelease" || reachable=no
unreachable="the package registry $mirror cannot be reached (dists/$suite/InRelease)"

# mount_in SOURCE TARGET [mount options…]: mounts into the root until the test ends.
mount_in()
{
    local source=$1 target=$root$2
    shift 2
    mkdir -p "$target"
    mount "$@" "$source" "$target"
    mounts+=("$target")
}

# Unmounts whatever is still mounted under a directory, by a run that was killed.
unmount_under()
{
    local mount
    for mount in $(findmnt -rn -o TARGET | grep -F "$1/" | sort -r); do
        umount "$mount" || umount -l "$mount"
    done
}

# Removes a directory tree without ever following a mount left in it into the host.
remove_tree()
{
    [ -e "$1" ] || return 0
    unmount_under "$1"
    rm -rf --one-file-system "$1"
}

if [ ! -f "$root/.complete" ]; then
    [ $reachable = yes ] ||
        skip "$unreachable: no root to install into yet"
    echo "== debootstrap --variant=minbase $suite from $mirror (first run: takes minutes)"
    remove_tree "$root"
    remove_tree "$root.partial"
    debootstrap --variant=minbase "$suite" "$root.partial" "$mirror" \
        >"$scratch/debootstrap.log" 2>&1 ||
        { tail -n 30 "$scratch/debootstrap.log"; fail "debootstrap failed"; }
    {
        echo "deb $mirror $suite main"
        awk -v s=$suite '$2 == s "-updates" || $2 == s "-security" {
            print "deb", $1, $2, "main" }' <<<"$sources"
    } >"$root.partial/etc/apt/sources.list"
    touch "$root.partial/.complete"
    mv "$root.partial" "$root"
fi

unmount_under "$root"
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs
mount_in /dev /dev --bind
mount_in /tmp/.X11-unix /tmp/.X11-unix --bind

# Back to the bare root: without the package, and without what it brought, so that every run
# installs the package's dependencies afresh (from apt's cache when they are already there).
reset_root()
{
    local status
    # Finishes what a killed run left half done.
    in_root dpkg --configure -a >"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log"; fail "dpkg --configure -a in the root failed"; }
    status=$(package_status)
    if [ -n "$status" ] && [ "$status" != not-installed ]; then
        in_root apt-get purge -y -q contalesto >"$scratch/apt.log" 2>&1 ||
            { cat "$scratch/apt.log"; fail "could not remove contalesto from the root"; }
    fi
    in_root apt-get autoremove --purge -y -q >"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log"; fail "could not take the root back to bare"; }
}
reset_root

build_deb "$cpack" "$build" "$scratch/out"
cp "$deb" "$root/tmp/"
root_deb=/tmp/$(basename "$deb")
chmod 644 "$root$root_deb"

echo "== apt-get install .$root_deb"
if [ $reachable = yes ]; then
    in_root apt-get update -q >"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log"; fail "apt-get update in the root failed"; }
else
    echo "Note: $unreachable: installing from what the root has."
fi
if ! in_root apt-get install -y -q "$root_deb" >"$scratch/apt.log" 2>&1; then
    rm -f "$root$root_deb"
    tail -n 30 "$scratch/apt.log"
    [ $reachable = yes ] || skip "$unreachable: cannot install"
    fail "apt-get install of the package failed"
fi
rm -f "$root$root_deb"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$scratch/apt.log" || true
in_root dpkg-query -L contalesto >"$scratch/files"

echo "== the faces the window is designed in"
# pattern the design names | family ui/looks.cpp asks for | expected family | its package
while IFS='|' read -r design asked family package; do
    for pattern in "$design" "$asked"; do
        got=$(in_root fc-match -f '%{family[0]}|%{file}' "$pattern")
        file=${got#*|}
        owner=$(in_root dpkg-query -S "$file" 2>/dev/null | cut -d: -f1) || true
        echo "$pattern -> ${got%%|*} ($file, ${owner:-no package})"
        [ "${got%%|*}" = "$family" ] || fail "$pattern resolves to ${got%%|*}, not $family"
        [ "$owner" = "$package" ] || fail "$pattern comes from ${owner:-no package}, not $package"
    done
done <<'EOF'
Arial|Liberation Sans|Liberation Sans|fonts-liberation
Arial:bold|Liberation Sans:bold|Liberation Sans|fonts-liberation
Times New Roman:bold|Liberation Serif:bold|Liberation Serif|fonts-liberation
MS Sans Serif|DejaVu Sans|DejaVu Sans|fonts-dejavu-core
MS Sans Serif:bold|DejaVu Sans:bold|DejaVu Sans|fonts-dejavu-core
MS Sans Serif:bold:italic|DejaVu Sans:bold:italic|DejaVu Sans|fonts-dejavu-extra
EOF

echo "== the Italian voice"
for data in it_dict lang/roa/it; do
    found=("$root"/usr/lib/*/espeak-ng-data/"$data")
    [ -f "${found[0]}" ] || fail "no espeak-ng-data/$data in the root"
    echo "${found[0]#"$root"}"
done

echo "== the installed game"
exec 4>"$scratch/display"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 4>&-
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY
openbox >/dev/null 2>&1 &
wm_pid=$!
in_root mkdir -p /tmp/home
in_root install -d -m 700 /tmp/runtime
log=$scratch/game.log
# Started straight from here (no function, no subshell), so $! is the game's own pid.
chroot "$root" "${root_env[@]}" HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime DISPLAY="$DISPLAY" \
    /usr/bin/contalesto >"$log" 2>&1 &
game_pid=$!
expect_game_running "$game_pid" "$log"
if [ -n "${CONTALESTO_PACKAGE_SCREENSHOT:-}" ]; then
    sleep 2 # the tutor's first words in his balloon
    import -display "$DISPLAY" -window root "$CONTALESTO_PACKAGE_SCREENSHOT"
fi
echo "The installed game shows its window on $DISPLAY and runs."
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

echo "== apt-get remove contalesto"
in_root apt-get remove -y -q contalesto >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; fail "apt-get remove failed"; }
status=$(package_status)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still records contalesto: $status"
left=()
while read -r path; do
    [ "$path" = /. ] && continue
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    # A directory may stay when another package owns it too.
    if [ -d "$root$path" ] && [ ! -L "$root$path" ] &&
        in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left+=("$path")
done <"$scratch/files"
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "Removing the package left none of its $(wc -l <"$scratch/files") paths behind."
reset_root
