#!/usr/bin/env bash
# Starts the Firebird 3 server on 127.0.0.1:3050 unless one already listens there, and makes sure
# SYSDBA logs in with the password of /etc/firebird/3.0/SYSDBA.password. Idempotent; needs root
# (or sudo); needs no systemd. Fails loudly when the server cannot be brought up.
set -euo pipefail

readonly port=3050
readonly password_file=/etc/firebird/3.0/SYSDBA.password
readonly security_db=/var/lib/firebird/3.0/system/security3.fdb
readonly run_dir=/run/firebird3.0
readonly pid_file=$run_dir/firebird.pid

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

fail() {
    echo "start-firebird-server: $*" >&2
    exit 1
}

listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

wait_for_port() {
    for _ in $(seq 1 100); do
        listening && return 0
        sleep 0.1
    done
    return 1
}

# Reads ISC_PASSWORD from the password file without echoing it anywhere.
read_password() {
    $SUDO sed -n 's/^[[:space:]]*ISC_PASSWORD=//p' "$password_file" | tail -n 1 | sed -e 's/^"\(.*\)"$/\1/'
}

# The service manager answers only after a successful login, so this checks the password itself.
sysdba_logs_in() {
    ISC_USER=SYSDBA ISC_PASSWORD="$1" fbsvcmgr "127.0.0.1/$port:service_mgr" info_server_version \
        >/dev/null 2>&1
}

start_server() {
    $SUDO mkdir -p "$run_dir"
    $SUDO chown firebird:firebird "$run_dir"
    $SUDO chmod 0770 "$run_dir"
    $SUDO rm -f "$pid_file"
    # Lock files that an embedded program run as root left behind would lock the server out.
    if [ -d /tmp/firebird ]; then $SUDO chown -R firebird:firebird /tmp/firebird; fi
    # The same start the package's init script does: the guardian runs as user firebird and keeps
    # the server process alive.
    $SUDO start-stop-daemon --start --quiet --chuid firebird --pidfile "$pid_file" \
        --exec /usr/sbin/fbguard -- -daemon -forever -pidfile "$pid_file" >/dev/null 2>&1 || true
    wait_for_port || fail "the server did not start listening on 127.0.0.1:$port (see /var/log/firebird/)"
}

# Ends the server this script started, by PID: the pid file holds the server's, and its guardian
# (its parent) stops it as it ends itself.
stop_server() {
    local server guardian
    server=$($SUDO cat "$pid_file" 2>/dev/null || true)
    [ -n "$server" ] && [ -r "/proc/$server/stat" ] || return 0
    guardian=$(sed 's/.*) //' "/proc/$server/stat" | awk '{print $2}')
    [ "$guardian" -gt 1 ] || guardian=$server
    $SUDO kill -TERM "$guardian" || true
    for _ in $(seq 1 150); do
        [ -e "/proc/$server" ] || [ -e "/proc/$guardian" ] || return 0
        sleep 0.1
    done
    fail "the server (PID $server) did not stop"
}

# Writes the password into the security database embedded (server stopped), then hands the files
# that root may have created back to the firebird user.
set_password() {
    local quoted=${1//\'/\'\'}
    printf "create or alter user SYSDBA password '%s';\n" "$quoted" |
        $SUDO isql-fb -q -user SYSDBA "$security_db" >/dev/null ||
        fail "could not set SYSDBA's password in $security_db"
    $SUDO chown -R firebird:firebird /var/lib/firebird/3.0
}

for tool in fbsvcmgr isql-fb start-stop-daemon; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done
[ -x /usr/sbin/fbguard ] || fail "/usr/sbin/fbguard is missing (package firebird3.0-server)"
$SUDO test -r "$password_file" || fail "$password_file is missing"

password=$(read_password)
if [ -z "$password" ]; then
    # A package installed without a password: make one and keep it where everybody looks for it.
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    $SUDO sed -i '/^[[:space:]]*ISC_PASSWORD=/d' "$password_file"
    echo "ISC_PASSWORD=$password" | $SUDO tee -a "$password_file" >/dev/null
    $SUDO chmod 0600 "$password_file"
fi

started=no
if ! listening; then
    start_server
    started=yes
fi

if ! sysdba_logs_in "$password"; then
    [ "$started" = yes ] ||
        fail "a server already listens on 127.0.0.1:$port but SYSDBA's password of $password_file is refused"
    stop_server
    set_password "$password"
    start_server
    sysdba_logs_in "$password" || fail "SYSDBA's password of $password_file is refused after setting it"
fi
echo "Firebird server listens on 127.0.0.1:$port"
