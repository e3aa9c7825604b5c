#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds GrantGrid and runs every test.
# Fails when any test fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh
# Tests of real logins talk to the Firebird server on 127.0.0.1.
bash scripts/start-firebird-server.sh

build="${GRANTGRID_BUILD_DIR:-$here/build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 1
