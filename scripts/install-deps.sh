#!/usr/bin/env bash
# Installs every Debian package that building, running and testing GrantGrid needs.
# Idempotent: when everything is present it only checks and returns.
#
#   scripts/install-deps.sh          what the build, the demo and the tests need (CI)
#   scripts/install-deps.sh --fuzz   that and the compiler of the fuzz targets (scripts/fuzz.sh)
set -euo pipefail

packages=(
  build-essential dpkg-dev cmake pkg-config clang-format
  googletest libgtest-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  qt6-base-dev libgl-dev fonts-wine fonts-dejavu-core fonts-droid-fallback
  xvfb x11-apps x11-utils xdotool imagemagick xauth
  desktop-file-utils appstream
)
# clang with its runtime libraries, libFuzzer among them.
fuzz_packages=(clang libclang-rt-14-dev)

case "${1:-}" in
  "") ;;
  --fuzz) packages+=("${fuzz_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
