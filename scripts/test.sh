#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds GrantGrid and runs every test.
# Fails when any test fails.
#
#   scripts/test.sh              the normal build in build/ (what CI runs)
#   scripts/test.sh --sanitize   a build with AddressSanitizer and UndefinedBehaviorSanitizer in
#                                build-sanitize/; any report fails the test that made it
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

sanitize=no
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=yes ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
# Tests of real logins talk to the Firebird server on 127.0.0.1.
bash scripts/start-firebird-server.sh

if [ "$sanitize" = no ]; then
  build="${GRANTGRID_BUILD_DIR:-$here/build}"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
  cd "$build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 1
  exit
fi

build="${GRANTGRID_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANTGRID_SANITIZE=ON \
  -DGRANTGRID_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
# Any report fails the test that made it, with the stack that led to it. Leak checking stays on,
# and only leaks inside the system's libraries are suppressed. The embedded Firebird engine needs
# neither detect_leaks=0 nor verify_asan_link_order=0, but intercept_tls_get_addr=0: with the
# engine's thread-local storage loaded, LeakSanitizer misreads glibc 2.36's dynamic TLS and its
# leak check at exit crashes ("LeakSanitizer has encountered a fatal error"), which would hide
# every leak. The tests' children (the program under test, isql-fb) inherit these.
export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 1
