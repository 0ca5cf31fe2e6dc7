#!/usr/bin/env bash
# Prints the version that project() in CMakeLists.txt gives. Given a tag, it
# fails unless the tag is that version with a v before it, so that a release
# is never built from a tag that names another version than its files.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(damagecalc VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "release-version.sh: no version in project() of CMakeLists.txt" >&2
  exit 1
fi
if [ $# -gt 0 ] && [ "$1" != "v$version" ]; then
  echo "release-version.sh: the tag $1 is not v$version, the version of CMakeLists.txt" >&2
  exit 1
fi
echo "$version"
