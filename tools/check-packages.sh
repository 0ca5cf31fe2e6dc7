#!/usr/bin/env bash
# Builds the Debian package and the Windows .zip twice, from two clones of
# the commit checked out here, in two folders and at two different times,
# and fails unless both builds give the same bytes; then fails on any error
# or warning of lintian on the .deb. Every time stamp in the packages comes
# from SOURCE_DATE_EPOCH, set here from the commit's date unless it is set.
# Needs g++-mingw-w64-x86-64-posix and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {
  git clone --quiet . "$work/$1"
  cd "$work/$1"
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
  cpack --preset deb >/dev/null
  cmake --preset windows -DBUILD_TESTING=OFF >/dev/null
  cmake --build --preset windows >/dev/null
  cpack --preset windows >/dev/null
  cd - >/dev/null
}

packages=(build/release/damagecalc_*_amd64.deb build/windows/damagecalc-*-windows-x86_64.zip)
build first
sleep 2  # so that a time stamp taken from the clock would differ
build second
for package in "${packages[@]}"; do
  first=$(echo "$work"/first/$package)
  second=$(echo "$work"/second/$package)
  cmp "$first" "$second"
  echo "$(basename "$first"): the same in both builds ($(sha256sum <"$first" | cut -c1-16))"
done

lintian --fail-on error,warning "$work"/first/build/release/damagecalc_*_amd64.deb
echo "lintian: no error and no warning"
