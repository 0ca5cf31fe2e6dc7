#!/usr/bin/env bash
# Builds the Debian package, the Linux tarball and the Windows .zip twice,
# from two clones of the commit checked out here, in two folders and at two
# different times, the second by another user where this runs as root, and
# fails unless both builds give the same bytes; then
# fails on any error or warning of lintian on the .deb. Every time stamp in
# the packages comes from SOURCE_DATE_EPOCH, set here from the commit's date
# unless it is set.
# Given packages made of this commit elsewhere with the same
# SOURCE_DATE_EPOCH, it fails too unless each is the same bytes as the file
# of its name in these builds: the .zip that `cmake --workflow --preset
# windows` made, whose program the Windows tests ran, and the .deb and the
# tarball that a release publishes from build/release.
# An archive records the owner of each file it holds, which is its builder:
# cpack runs under fakeroot, so that every builder's files are root's, as
# in a build by root. Needs g++-mingw-w64-x86-64-posix, fakeroot and lintian.
set -euo pipefail
given=()
for package in "$@"; do
  given+=("$(realpath "$package")")
done
cd "$(dirname "$0")/.."

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

build() {  # folder [user]
  git clone --quiet . "$work/$1"
  local as=()
  if [ -n "${2-}" ]; then
    chown -R "$2" "$work/$1"
    as=(setpriv "--reuid=$2" "--regid=$(id -g "$2")" --clear-groups env HOME="$work/$1")
  fi
  (cd "$work/$1" && "${as[@]}" bash -euo pipefail -c '
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    fakeroot cpack --preset deb >/dev/null
    fakeroot cpack --preset tarball >/dev/null
    cmake --preset windows -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset windows >/dev/null
    fakeroot cpack --preset windows >/dev/null')
}

packages=(build/release/damagecalc_*_amd64.deb build/release/damagecalc-*-linux-x86_64.tar.gz
          build/windows/damagecalc-*-windows-x86_64.zip)
build first
sleep 2  # so that a time stamp taken from the clock would differ
if [ "$(id -u)" -eq 0 ]; then
  build second nobody
else
  build second
fi
for package in "${packages[@]}"; do
  first=$(echo "$work"/first/$package)
  second=$(echo "$work"/second/$package)
  cmp "$first" "$second"
  echo "$(basename "$first"): the same in both builds ($(sha256sum <"$first" | cut -c1-16))"
done

for package in ${given[@]+"${given[@]}"}; do
  name=$(basename "$package")
  built=$(find "$work/first/build/release" "$work/first/build/windows" -maxdepth 1 -name "$name")
  [ -n "$built" ] || { echo "check-packages.sh: these builds make no $name" >&2; exit 1; }
  cmp "$package" "$built"
  echo "$name, as given: the same as these builds'"
done

lintian --fail-on error,warning "$work"/first/build/release/damagecalc_*_amd64.deb
echo "lintian: no error and no warning"
