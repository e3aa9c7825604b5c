#!/usr/bin/env bash
# Kills the Firebird server on 127.0.0.1 at random moments of applies of 2,000 statements and
# checks that no apply leaves a partial result, that every failure is shown and that the window
# connects again. Needs root: it kills the server, found as the process listening on 127.0.0.1:3050
# (never by its name), and the guardian starts it again.
# Usage: scripts/fault-test.sh [runs]   (default 20)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/start-firebird-server.sh
build="${GRANTGRID_BUILD_DIR:-$here/build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fault_test
GRANTGRID_FAULT_RUNS="${1:-20}" QT_QPA_PLATFORM=offscreen "$build/tests/editor/fault_test"
