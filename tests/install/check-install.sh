#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds there: the program,
# a valid desktop entry in the Database category, its icon and a valid AppStream description.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: check-install.sh BUILD_DIR}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "check-install: $*" >&2
    exit 1
}
for file in bin/grantgrid share/applications/grantgrid.desktop share/icons/hicolor/scalable/apps/grantgrid.svg \
    share/metainfo/org.grantgrid.GrantGrid.metainfo.xml; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/grantgrid" ] || fail "bin/grantgrid is not executable"
grep -qx 'Categories=.*Database;.*' "$prefix/share/applications/grantgrid.desktop" ||
    fail "the desktop entry is not in the Database category"
desktop-file-validate "$prefix/share/applications/grantgrid.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.grantgrid.GrantGrid.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$prefix/share/metainfo/org.grantgrid.GrantGrid.metainfo.xml"
echo "installed and valid"
