#!/usr/bin/env bash
# Makes the Debian package and the Linux tarball as a release does; installs
# the package with apt (as root), checks that damagecalc answers from the
# PATH and that its manual page is found, and removes it again; and tries the
# tarball's static program alone in a root of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset package
package=$(ls build/release/damagecalc_*.deb)
apt-get install -y "./$package"
trap 'apt-get remove -y damagecalc' EXIT

report=$(cd / && printf '100 100 15 100 100 100 35 50 7 30\n' | damagecalc)
grep -qx 'Your final damage would be 26' <<<"$report"
grep -qx 'And your swing delay would be 1.5 secs' <<<"$report"
man -w damagecalc
echo "The installed damagecalc answers 26 and 1.5 secs; its manual page is installed."
python3 tests/packaged_tarball.py cpack build/release/CPackConfig.cmake
