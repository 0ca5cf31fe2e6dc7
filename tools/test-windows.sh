#!/usr/bin/env bash
# Cross-builds the calculator for 64-bit Windows and runs its tests under
# wine64: needs g++-mingw-w64-x86-64-posix and wine64.
#
# Wine's first program makes the prefix and starts its background services,
# which takes seconds; it is done here once, under a wine server that stays
# up through the build's discovery of the tests and the tests themselves
# (which, run by the preset alone, keep a server up of their own). Then the
# packaged damagecalc.exe is tried as a player would.
set -euo pipefail
cd "$(dirname "$0")/.."

wine_dir=/usr/lib/wine
# The same prefix and settings as the windows preset's.
export WINEPREFIX="$PWD/build/windows/wine"
export WINEDEBUG=-all
# With wine's debugger on, a crashing program can exit with status 0.
export WINEDLLOVERRIDES="winedbg.exe,winemenubuilder.exe=d"

mkdir -p "$WINEPREFIX"
"$wine_dir/wineserver" -p
trap '"$wine_dir/wineserver" -k' EXIT
"$wine_dir/wine64" wineboot --init >/dev/null 2>&1

cmake --workflow --preset windows

# The .zip a player downloads: damagecalc.exe must answer on its own.
unpacked=$(mktemp -d)
trap '"$wine_dir/wineserver" -k; rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD"/build/windows/damagecalc-*-windows-x86_64.zip)
ls "$unpacked"
# The texts have CR LF line ends, as Windows' editors expect.
for text in README.txt LICENSE.txt; do
  [ "$(grep -c $'\r$' "$unpacked/$text")" = "$(wc -l <"$unpacked/$text")" ]
done
version=$("$wine_dir/wine64" "$unpacked/damagecalc.exe" --version | head -n 1 | tr -d '\r')
grep -qx 'damagecalc [0-9.]*' <<<"$version"
grep -q "^$version for Windows" "$unpacked/README.txt"
report=$(printf '100 100 15 100 100 100 35 50 7 30\r\n' | "$wine_dir/wine64" "$unpacked/damagecalc.exe" | tr -d '\r')
grep -qx 'Your final damage would be 26' <<<"$report"
grep -qx 'And your swing delay would be 1.5 secs' <<<"$report"
echo "The packaged damagecalc.exe answers 26 and 1.5 secs, and is $version; its texts have CR LF."
