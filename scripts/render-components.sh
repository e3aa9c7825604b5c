#!/usr/bin/env bash
# Renders the four panel components in their typical states to a PNG sheet for people to look at.
# Usage: scripts/render-components.sh [output.png]   (default: build/component-sheet.png)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GRANTGRID_BUILD_DIR:-$here/build}"
out="$(realpath -m "${1:-$build/component-sheet.png}")"

cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j 2 --target component_sheet_test >/dev/null
QT_QPA_PLATFORM=offscreen GRANTGRID_SHEET="$out" "$build/tests/components/component_sheet_test" >/dev/null
echo "$out"
