#!/usr/bin/env bash
# The Debian package as a player gets it: built from a clean copy of the source tree with
# dpkg-buildpackage (which runs the optimised build's tests), checked by lintian (no error,
# no warning), then installed with apt into a freshly bootstrapped minimal Debian bookworm,
# which pulls only the package's declared dependencies; the installed /usr/games/bludiste
# plays there under a virtual X server from a scratch home (title screens, menu, its last
# entry, the exit), and `apt-get purge` leaves no file of the package behind.
# Slow (a package build and a bootstrap, several minutes), so it runs only when asked:
#   BLUDISTE_PACKAGE_TEST=1 tests/debian_package.sh [SOURCE_DIR]
# Skipped (77) unless asked, as root, with debootstrap, dpkg-buildpackage and lintian there;
# BLUDISTE_CHROOT_TARBALL=FILE keeps the bootstrapped system's packages between runs.
set -u
source_dir="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
fail() { echo "debian_package: FAIL: $*" >&2; exit 1; }
skip() { echo "debian_package: skipped: $*" >&2; exit 77; }

[ "${BLUDISTE_PACKAGE_TEST:-0}" = 1 ] || skip "set BLUDISTE_PACKAGE_TEST=1 to build, install and play the package"
[ "$(id -u)" -eq 0 ] || skip "a bootstrapped system needs root"
for tool in debootstrap dpkg-buildpackage lintian git Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-package-XXXXXX")"
root="$work/root"
chmod 755 "$work"   # some tests run the build's runner as an ordinary user, who must reach it
cleanup() {
    for m in tmp/.X11-unix proc dev/pts; do
        mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
    done
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# The source as it is in the work tree (committed or not), without anything a build left.
mkdir "$work/src"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -I{} sh -c '[ -e "{}" ] && printf "%s\0" "{}"' | tar --null -T - -cf -) |
    (cd "$work/src" && tar -xf -) || fail "could not copy the source tree"
# The package build's tests must not start this test again.
(cd "$work/src" && env -u BLUDISTE_PACKAGE_TEST dpkg-buildpackage -us -uc -j"$(nproc)") \
    >"$work/build.log" 2>&1 || fail "dpkg-buildpackage: $(tail -n 30 "$work/build.log")"
changes="$(ls "$work"/bludiste_*.changes)"
deb="$(ls "$work"/bludiste_*_*.deb | grep -v dbgsym)"

lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
echo "lintian: $(grep -c '^[EW]:' "$work/lintian.log") errors and warnings" \
     "($(grep -c '^I:' "$work/lintian.log") info tags not overridden)"

tarball="${BLUDISTE_CHROOT_TARBALL:-}"
args=(--variant=minbase)
[ -n "$tarball" ] && [ -s "$tarball" ] && args+=(--unpack-tarball="$tarball")
if [ -n "$tarball" ] && [ ! -s "$tarball" ]; then
    debootstrap "${args[@]}" --make-tarball="$tarball" bookworm "$work/tarball-root" \
        http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap --make-tarball: $(tail -n 20 "$work/debootstrap.log")"
    args+=(--unpack-tarball="$tarball")
fi
debootstrap "${args[@]}" bookworm "$root" http://deb.debian.org/debian >>"$work/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -n 20 "$work/debootstrap.log")"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games DEBIAN_FRONTEND=noninteractive "$@"; }
listing() { (cd "$root" && find . -xdev \( -path ./proc -o -path ./var/cache -o -path ./var/lib/apt/lists \
                 -o -path ./var/log -o -path ./tmp \) -prune -o -print | sort); }
in_root apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(cat "$work/apt.log")"
# What the system holds before: apt's and dpkg's own bookkeeping may change, nothing else.
listing >"$work/before"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 20 "$work/apt.log")"
new_packages="$(grep -c '^Setting up ' "$work/apt.log")"
in_root dpkg -L bludiste >"$work/files"
[ -x "$root/usr/games/bludiste" ] || fail "no /usr/games/bludiste"
echo "installed with $((new_packages - 1)) dependencies"

# The installed game in the bootstrapped system, on a virtual X server of this machine
# whose socket the system sees, played from a scratch home.
mkdir -p "$root/tmp/.X11-unix" "$root/tmp/home"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cat >"$work/in-root-game" <<EOF
#!/bin/sh
exec chroot "$root" env -i HOME=/tmp/home DISPLAY="\$DISPLAY" SDL_AUDIODRIVER=dummy LANG=C.UTF-8 \
    /usr/games/bludiste "\$@"
EOF
chmod +x "$work/in-root-game"
"$source_dir/tests/xvfb_play.sh" "$work/in-root-game" "$work/play"
status=$?
[ $status -eq 0 ] || fail "the installed game ended with $status: $(cat "$work/play.stderr" 2>/dev/null)"
grep -q 'Bludiště' "$work/play.stdout" || fail "no exit banner: $(cat "$work/play.stdout")"
[ -s "$root/tmp/home/.local/share/bludiste/BLUDISTE.BLD" ] || fail "the player's directory was not prepared"
umount -l "$root/tmp/.X11-unix"
echo "the installed game played to its end"

in_root apt-get purge -y -q --autoremove bludiste >>"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 20 "$work/apt.log")"
while IFS= read -r path; do
    [ "$path" = /. ] && continue
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    [ -d "$root$path" ] && grep -qx ".$path" "$work/before" && continue   # a directory the system has
    fail "left behind after purge: $path"
done <"$work/files"
listing >"$work/after"
diff "$work/before" "$work/after" | grep -v '^[0-9]' | grep -Ev '^[<>] \./var/lib/(dpkg|apt)/' >"$work/changed"
[ -s "$work/changed" ] && fail "the system differs after purge: $(head -n 20 "$work/changed")"
echo "purged: no file of the package or its dependencies left"
exit 0
