#!/bin/sh
# Usage: render-icon.sh CHROMIUM SVG SIZE PNG
# Renders the icon SVG as a PNG of SIZE by SIZE pixels, with headless
# Chromium in a profile of its own that asks the network for nothing.
# Chromium as root runs only without its sandbox. What it says on its way is
# shown only if it fails.
set -eu
chromium=$1 svg=$2 size=$3 png=$4
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
set -- --headless --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
  --no-first-run --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" --window-size="$size,$size" --screenshot="$png"
[ "$(id -u)" -ne 0 ] || set -- "$@" --no-sandbox
rm -f "$png"
if ! "$chromium" "$@" "file://$svg" >"$profile/log" 2>&1 || [ ! -s "$png" ]; then
  cat "$profile/log" >&2
  echo "render-icon.sh: no $png" >&2
  exit 1
fi
