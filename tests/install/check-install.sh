#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds there: the program,
# a valid desktop entry in the Database category whose command line the program accepts, its icon
# and a valid AppStream description.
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
# What a launcher runs: the Exec line's arguments, its field codes expanded as for one dropped
# file, must be accepted by the program (checked with --version, which runs no window).
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/grantgrid.desktop")
read -r -a words <<<"$exec_line"
[ "${words[0]}" = grantgrid ] || fail "the desktop entry runs ${words[0]}, not grantgrid"
args=()
for word in "${words[@]:1}"; do
    case "$word" in
    %f | %F) args+=("$prefix/dropped.fdb") ;;
    %u | %U) args+=("file://$prefix/dropped.fdb") ;;
    %i) args+=(--icon grantgrid) ;;
    %c) args+=(GrantGrid) ;;
    %k) args+=("$prefix/share/applications/grantgrid.desktop") ;;
    *) args+=("${word//%%/%}") ;;
    esac
done
"$prefix/bin/grantgrid" "${args[@]}" --version >/dev/null ||
    fail "the program refuses the desktop entry's arguments: Exec=$exec_line"
echo "installed and valid"
