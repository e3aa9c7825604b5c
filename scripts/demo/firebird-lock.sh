# Sourced by the demo scripts. Embedded Firebird keeps its lock files in /tmp/firebird, which the
# server package leaves writable for the firebird group only. A user outside that group gets a
# lock folder of their own: only this user's programs open the demo database, so no other process
# needs to see its locks.
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -e /tmp/firebird ] && ! [ -w /tmp/firebird ]; then
  FIREBIRD_LOCK="${TMPDIR:-/tmp}/grantgrid-firebird-$(id -u)"
  mkdir -p -m 0700 "$FIREBIRD_LOCK"
  export FIREBIRD_LOCK
fi
