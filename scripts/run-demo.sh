#!/usr/bin/env bash
# Installs what GrantGrid needs, builds the program, creates the embedded demo database with its
# alias file and opens the window on it.
# Usage: scripts/run-demo.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh

build="${GRANTGRID_BUILD_DIR:-$here/build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 2 --target grantgrid

demo="${XDG_DATA_HOME:-$HOME/.local/share}/grantgrid/demo"
source "$here/scripts/demo/firebird-lock.sh"
aliases="$(bash scripts/demo/make-demo-db.sh "$demo")"
program="$build/src/app/grantgrid"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<EOF
GrantGrid is a desktop program and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set.
The demo database is ready. To run the program on a virtual display instead:

  GRANTGRID_ALIASES='$aliases' xvfb-run -a -s '-screen 0 1024x768x24' '$program'

To see it there, take a screenshot of the window on the demo: bash scripts/screenshot.sh
EOF
  exit 1
fi

echo "Alias file: $aliases"
echo "Choose the alias DEMO with the \" ...\" button; log in as SYSDBA (the embedded demo takes any password)."
GRANTGRID_ALIASES="$aliases" exec "$program"
