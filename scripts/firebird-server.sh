#!/usr/bin/env bash
# Starts or stops a Firebird 3 server on loopback for the multi-workstation tests.
#   scripts/firebird-server.sh start   (port from QUELVO_FB_PORT, default 3051)
#   scripts/firebird-server.sh stop
# User SYSDBA, password "plumtrove". Must run as root (the server opens root's files).
set -euo pipefail

PORT="${QUELVO_FB_PORT:-3051}"
CONF=/etc/firebird/3.0/firebird.conf
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
STATE_DIR="${QUELVO_FB_STATE:-/tmp/quelvo-fbserver}"
PID_FILE="$STATE_DIR/firebird.pid"

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null
}

stop_server() {
  if [ -f "$PID_FILE" ]; then
    pid="$(cat "$PID_FILE")"
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$PID_FILE"
  fi
}

start_server() {
  mkdir -p "$STATE_DIR"
  stop_server
  # A packaged server started by the init system would hold the port or the password file.
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
  sleep 0.2

  # Port: one active line, replacing any earlier setting of ours.
  sed -i '/^RemoteServicePort[[:space:]]*=/d' "$CONF"
  echo "RemoteServicePort = $PORT" >> "$CONF"

  # The password is set while no server holds the security database.
  echo "create or alter user SYSDBA password 'plumtrove' using plugin Srp; commit;" \
    | isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null

  mkdir -p /var/log/firebird
  nohup /usr/sbin/firebird >"$STATE_DIR/server.out" 2>&1 &
  echo $! > "$PID_FILE"

  for _ in $(seq 1 100); do
    if port_open; then
      echo "Servidor Firebird ativo em localhost/$PORT"
      return 0
    fi
    sleep 0.1
  done
  echo "O servidor Firebird não respondeu na porta $PORT" >&2
  cat "$STATE_DIR/server.out" >&2 || true
  tail -20 /var/log/firebird/firebird3.0.log >&2 2>/dev/null || true
  return 1
}

case "${1:-}" in
  start) start_server ;;
  stop) stop_server ;;
  *) echo "uso: $0 start|stop" >&2; exit 2 ;;
esac
