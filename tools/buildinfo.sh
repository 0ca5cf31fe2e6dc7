#!/usr/bin/env bash
# Prints what built this commit's Linux and Windows files, in the form of a
# Debian .buildinfo: the commit, SOURCE_DATE_EPOCH, the system, and the
# version of each Debian package whose code goes into the files or makes
# their bytes: the compilers, their runtimes and the C library, binutils,
# mingw-w64, CMake with the libarchive that writes the archives, Ninja and
# gzip. With the same versions (Debian keeps every version in its snapshot
# archive), a build of the commit gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

patterns=('g++*' 'gcc*' 'cpp' 'cpp-[0-9]*' 'libstdc++*' 'libgcc*' 'binutils*' 'libc6' 'libc6-dev'
          'linux-libc-dev' '*mingw-w64*' 'cmake' 'cmake-data' 'libarchive13' 'zlib1g'
          'ninja-build' 'gzip' 'dpkg-dev')
. /etc/os-release
echo "Format: 1.0"
echo "Source: damagecalc"
version=$(tools/release-version.sh)   # assigned first, so that its failure ends this script
echo "Version: $version"
echo "Commit: $(git rev-parse HEAD)"
echo "Source-Date-Epoch: ${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
echo "Build-Origin: $PRETTY_NAME"
echo "Build-Architecture: $(dpkg --print-architecture)"
echo "Installed-Build-Depends:"
dpkg-query -W -f='${db:Status-Abbrev} ${Package} (= ${Version})\n' "${patterns[@]}" 2>/dev/null |
  sed -n 's/^ii  / /p' | sort -u | sed '$!s/$/,/'
