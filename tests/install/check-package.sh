#!/usr/bin/env bash
# Builds the Debian package from the build folder into a scratch folder and checks it as an
# administrator would install it: it declares what the program loads at run time, apt would
# install it on this machine and on one with nothing installed (an empty dpkg status), and the
# program it holds runs --version and --print-grants on an embedded database made here.
# Usage: check-package.sh BUILD_DIR VERSION
set -euo pipefail
build="${1:?usage: check-package.sh BUILD_DIR VERSION}"
version="${2:?usage: check-package.sh BUILD_DIR VERSION}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/grantgrid_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single grantgrid_*.deb"
deb="${debs[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = grantgrid ] || fail "the package is not named grantgrid"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libfbclient2 libqt6widgets6 libqt6gui6 libqt6core6 fonts-wine; do
    [[ ", $depends," =~ ,\ $needed[\ ,] ]] || fail "Depends lacks $needed: $depends"
done

apt-get install --simulate "$deb" >"$scratch/apt.log" 2>&1 || fail "apt would not install it: $(cat "$scratch/apt.log")"
apt-get install --simulate -o Dir::State::status=/dev/null "$deb" >"$scratch/fresh.log" 2>&1 ||
    fail "apt would not install it on a machine with nothing installed: $(tail -20 "$scratch/fresh.log")"
for needed in libfbclient2 libqt6widgets6 fonts-wine grantgrid; do
    grep -q "^Inst $needed " "$scratch/fresh.log" || fail "a fresh install would not bring $needed"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/grantgrid"
[ "$("$program" --version)" = "GrantGrid $version" ] || fail "usr/bin/grantgrid --version says otherwise"

db="$scratch/grants.fdb"
isql-fb -q -user SYSDBA >/dev/null <<SQL
CREATE DATABASE '$db';
CREATE TABLE T (ID INTEGER);
COMMIT;
GRANT SELECT ON T TO JOHN;
SQL
printf '[PKG]\nDRIVER=INTRBASE\nSERVER NAME=%s\n' "$db" >"$scratch/aliases.conf"
script="$(ISC_USER=SYSDBA ISC_PASSWORD=any XDG_CONFIG_HOME="$scratch/config" \
    "$program" --print-grants --aliases "$scratch/aliases.conf" --alias PKG --user JOHN)" ||
    fail "usr/bin/grantgrid --print-grants failed"
grep -qx 'GRANT SELECT ON "T" TO USER "JOHN" GRANTED BY "SYSDBA";' <<<"$script" ||
    fail "usr/bin/grantgrid --print-grants wrote no grant of JOHN: $script"
echo "packaged, installable, and runs from the package"
