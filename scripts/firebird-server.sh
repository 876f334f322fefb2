#!/usr/bin/env bash
# A private Firebird 3 server on loopback for the multi-workstation tests.
#
#   scripts/firebird-server.sh start    starts it; prints the port it listens on
#   scripts/firebird-server.sh port     prints that port (for QUELVO_FB_PORT)
#   scripts/firebird-server.sh stop     stops it by its process id and removes its folder
#   scripts/firebird-server.sh pid      prints its process id
#   scripts/firebird-server.sh status   exit code 0 while it runs
#
# The instance lives in a folder of its own that belongs to this user and nobody else may
# enter (0700): QUELVO_FB_STATE when given, otherwise a folder made by `mktemp -d` (under
# $XDG_RUNTIME_DIR when the session has one), remembered for this checkout in
# .fbserver-state. It holds copies of the engine's files and settings, its own
# firebird.conf with its port and security database, its own lock folder, and a security
# database whose SYSDBA password is "plumtrove". A folder that exists and belongs to
# another user, may be entered by others or is a link is refused, and so is any step that
# fails. The port is QUELVO_FB_PORT when given, otherwise a free loopback port. Nothing of
# the machine's own Firebird installation is changed, no other process is touched, and no
# root is needed.
#
# Further instances for tests that need another kind of server: a folder of their own in
# QUELVO_FB_STATE, QUELVO_FB_PORT empty (a free port), and
#   QUELVO_FB_PASSWORD   the SYSDBA password instead of "plumtrove"
#   QUELVO_FB_WIRECRYPT  the server's WireCrypt setting (Disabled, Enabled or Required;
#                        by default the engine's own, Required for a server)
set -euo pipefail
umask 077

HERE="$(cd "$(dirname "$0")/.." && pwd)"
FB_HOME=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_ETC=/etc/firebird/3.0
SERVER_BIN=/usr/sbin/firebird
STATE_POINTER="$HERE/.fbserver-state"
PASSWORD="${QUELVO_FB_PASSWORD:-plumtrove}"
WIRECRYPT="${QUELVO_FB_WIRECRYPT:-}"

fail() {
  echo "ERRO: $*" >&2
  exit 1
}

# A folder this user alone owns and enters: a real folder (no link), owned by the
# effective user, no permission for group or others.
private_folder() {
  [ -d "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %u "$1")" = "$(id -u)" ] && [ "$(stat -c %a "$1")" = 700 ]
}

# The instance's folder: the given one, or the one remembered for this checkout (empty
# when none is). Any folder that exists must be private to this user.
state_folder() {
  local folder=""
  if [ -n "${QUELVO_FB_STATE:-}" ]; then
    folder="$QUELVO_FB_STATE"
  elif [ -f "$STATE_POINTER" ]; then
    folder="$(cat "$STATE_POINTER")"
  fi
  if [ -n "$folder" ] && { [ -e "$folder" ] || [ -L "$folder" ]; } && ! private_folder "$folder"; then
    fail "a pasta $folder não pertence só a $(id -un) (dono $(stat -c %U "$folder" 2>/dev/null), permissões $(stat -c %a "$folder" 2>/dev/null)); o servidor de teste não usa pastas de outros"
  fi
  echo "$folder"
}

# Makes the instance's folder when it does not exist yet.
make_state_folder() {
  if [ -n "${QUELVO_FB_STATE:-}" ]; then
    if [ ! -e "$ROOT" ]; then
      mkdir -m 700 "$ROOT" || fail "não foi possível criar a pasta $ROOT"
    fi
  elif [ -z "$ROOT" ] || [ ! -e "$ROOT" ]; then
    local base="${TMPDIR:-/tmp}"
    if [ -n "${XDG_RUNTIME_DIR:-}" ] && private_folder "$XDG_RUNTIME_DIR"; then base="$XDG_RUNTIME_DIR"; fi
    ROOT="$(mktemp -d "$base/quelvo-fbserver.XXXXXXXX")" || fail "não foi possível criar uma pasta em $base"
    printf '%s\n' "$ROOT" >"$STATE_POINTER" || fail "não foi possível gravar $STATE_POINTER"
  fi
  private_folder "$ROOT" || fail "a pasta $ROOT não pertence só a $(id -un)"
}

ROOT="$(state_folder)"
PID_FILE="$ROOT/firebird.pid"
PORT_FILE="$ROOT/port"

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
  /usr/bin/python3 - <<'EOF'
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
EOF
}

# Our server, and only it: the recorded process, still running the server executable.
our_pid() {
  [ -f "$PID_FILE" ] || return 1
  local pid
  pid="$(cat "$PID_FILE")"
  running "$pid" || return 1
  echo "$pid"
}

# Still running the server executable (an ended process waiting to be reaped has none).
running() {
  [ -n "$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$SERVER_BIN" ]
}

stop_server() {
  [ -n "$ROOT" ] || return 0
  local pid
  if pid="$(our_pid)"; then
    # The server notices SIGTERM only when the signal reaches its listening thread,
    # otherwise at its next minute-long poll: a short grace, then it is ended.
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do running "$pid" || break; sleep 0.05; done
    if running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    for _ in $(seq 1 40); do running "$pid" || break; sleep 0.05; done
  fi
  # Only a folder this script made (it holds its marker) is removed.
  if [ -f "$ROOT/.quelvo-fbserver" ]; then
    rm -rf "$ROOT"
  fi
  if [ -f "$STATE_POINTER" ] && [ "$(cat "$STATE_POINTER")" = "$ROOT" ]; then
    rm -f "$STATE_POINTER"
  fi
}

# Every step must succeed: the first that fails ends the script with its reason.
make_root() {
  local port="$1"
  find "$ROOT" -mindepth 1 -maxdepth 1 -exec rm -rf {} + || fail "não foi possível limpar $ROOT"
  mkdir "$ROOT/lock" || fail "não foi possível criar $ROOT/lock"
  touch "$ROOT/.quelvo-fbserver" || fail "não foi possível escrever em $ROOT"
  # Copies, not links: the engine does not find its character sets through a linked intl.
  for dir in intl lib plugins UDF; do
    cp -rL "$FB_HOME/$dir" "$ROOT/$dir" || fail "não foi possível copiar $FB_HOME/$dir"
  done
  cp -L "$FB_HOME/firebird.msg" "$FB_ETC/plugins.conf" "$FB_ETC/fbtrace.conf" "$ROOT/" \
    || fail "não foi possível copiar os arquivos do Firebird"
  # The system's settings without any port or security database of their own, then ours.
  sed -e '/^[[:space:]]*RemoteServicePort[[:space:]]*=/d' \
      -e '/^[[:space:]]*SecurityDatabase[[:space:]]*=/d' \
      -e '/^[[:space:]]*WireCrypt[[:space:]]*=/d' "$FB_ETC/firebird.conf" > "$ROOT/firebird.conf" \
    || fail "não foi possível ler $FB_ETC/firebird.conf"
  {
    echo
    echo "# Private test instance"
    echo "RemoteServicePort = $port"
    echo "SecurityDatabase = $ROOT/security3.fdb"
    if [ -n "$WIRECRYPT" ]; then echo "WireCrypt = $WIRECRYPT"; fi
  } >> "$ROOT/firebird.conf" || fail "não foi possível escrever $ROOT/firebird.conf"
  # No aliases: the tests open databases by their full path.
  echo "# Private test instance: no aliases" > "$ROOT/databases.conf" || fail "não foi possível escrever em $ROOT"
  echo "$port" > "$PORT_FILE" || fail "não foi possível escrever em $ROOT"

  export FIREBIRD="$ROOT" FIREBIRD_LOCK="$ROOT/lock" FIREBIRD_TMP="$ROOT/lock"
  if ! echo "create database '$ROOT/security3.fdb';" | isql-fb -q >"$ROOT/isql.out" 2>&1 \
     || ! echo "create or alter user SYSDBA password '${PASSWORD//\'/\'\'}' using plugin Srp; commit;" \
          | isql-fb -q -bail -user SYSDBA "$ROOT/security3.fdb" >>"$ROOT/isql.out" 2>&1; then
    cat "$ROOT/isql.out" >&2
    fail "não foi possível criar o banco de segurança do servidor de teste"
  fi
}

launch() {
  local port="$1"
  (
    export FIREBIRD="$ROOT" FIREBIRD_LOCK="$ROOT/lock" FIREBIRD_TMP="$ROOT/lock"
    cd "$ROOT"
    # The port comes from our firebird.conf: given with -p the server would listen on
    # every interface instead of RemoteBindAddress (loopback).
    exec "$SERVER_BIN" </dev/null >"$ROOT/server.out" 2>&1
  ) &
  echo $! > "$PID_FILE"
  local pid=$!
  for _ in $(seq 1 100); do
    running "$pid" || return 1
    if port_open "$port"; then return 0; fi
    sleep 0.05
  done
  return 1
}

start_server() {
  if our_pid >/dev/null; then
    cat "$PORT_FILE"
    return 0
  fi
  local port attempts=5
  for _ in $(seq 1 $attempts); do
    if [ -n "${QUELVO_FB_PORT:-}" ]; then
      port="$QUELVO_FB_PORT"
      if port_open "$port"; then
        echo "A porta $port já está em uso; deixe QUELVO_FB_PORT vazio para escolher uma livre." >&2
        return 1
      fi
    else
      port="$(free_port)"
    fi
    make_state_folder
    PID_FILE="$ROOT/firebird.pid"
    PORT_FILE="$ROOT/port"
    make_root "$port"
    if launch "$port"; then
      echo "Servidor Firebird de teste ativo em localhost/$port (pid $(cat "$PID_FILE"), pasta $ROOT)" >&2
      echo "$port"
      return 0
    fi
    failure_log="$(cat "$ROOT/server.out" 2>/dev/null || true)"
    stop_server
    # Another program may have taken the chosen port in the meantime: try another one.
    [ -z "${QUELVO_FB_PORT:-}" ] || break
  done
  echo "O servidor Firebird de teste não respondeu na porta $port" >&2
  echo "${failure_log:-}" >&2
  return 1
}

case "${1:-}" in
  start) start_server ;;
  stop) stop_server ;;
  port) [ -f "$PORT_FILE" ] && our_pid >/dev/null && cat "$PORT_FILE" ;;
  pid) our_pid ;;
  status) our_pid >/dev/null ;;
  *) echo "uso: $0 start|stop|port|pid|status" >&2; exit 2 ;;
esac
