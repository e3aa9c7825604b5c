#!/usr/bin/env bash
# Creates the embedded demo database and an alias file naming it, unless they exist.
# Usage: make-demo-db.sh DIR [SQL]   (writes DIR/demo.fdb and DIR/aliases.conf; SQL: another
# catalog script in the demo script's form, @DB@ standing for the database path)
set -euo pipefail
dir="${1:?usage: make-demo-db.sh DIR [SQL]}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sql="$(realpath "${2:-$here/demo-db.sql}")"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
db="$dir/demo.fdb"

# A database made from an older script is made again.
stamp="$dir/demo.sql.sum"
sum="$(sha256sum "$sql" | cut -d' ' -f1)"
if [ -f "$db" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$sum" ]; then
  rm -f "$db"
fi

if [ ! -f "$db" ]; then
  script="$(mktemp)"
  trap 'rm -f "$script"' EXIT
  sed "s|@DB@|$db|g" "$sql" > "$script"
  if ! isql-fb -q -bail -i "$script"; then
    rm -f "$db"
    echo "make-demo-db: could not create $db" >&2
    exit 1
  fi
  echo "$sum" > "$stamp"
fi

cat > "$dir/aliases.conf" <<CONF
; GrantGrid aliases for the demo. Only INTRBASE aliases are offered.
[DEMO]
DRIVER=INTRBASE
SERVER NAME=$db
USER NAME=SYSDBA

[DBDEMOS]
DRIVER=STANDARD
PATH=$dir/paradox
CONF
echo "$dir/aliases.conf"
