#!/usr/bin/env bash
# Installs what is missing, builds the test build (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-sanitize/), starts a private Firebird server
# on loopback, runs every test and stops that server. The machine's own Firebird
# installation is left as it was: this script checks it.
set -euo pipefail
cd "$(dirname "$0")"
ROOT="$(pwd)"
scripts/install-deps.sh --tests
scripts/build.sh sanitize

SYSTEM_FILES=(/etc/firebird/3.0/firebird.conf /var/lib/firebird/3.0/system/security3.fdb)

# Checksums of the system's Firebird settings and security database; a file this user
# may not read (the security database, for an ordinary user) is compared by size and
# time of change when those can be seen.
system_checksums() {
  for f in "${SYSTEM_FILES[@]}"; do
    if [ -r "$f" ]; then sha256sum "$f"
    else stat -c '%s %Z %n' "$f" 2>/dev/null || echo "not visible: $f"
    fi
  done
}

# Whether the process runs a Firebird server executable (a process that has ended, or
# ended and waits to be reaped, has none).
server_process() {
  case "$(readlink "/proc/$1/exe" 2>/dev/null)" in
    /usr/sbin/firebird | /usr/sbin/fbguard) return 0 ;;
    *) return 1 ;;
  esac
}

# Process ids of the machine's own Firebird server (fbguard and firebird), ours excluded.
packaged_server_pids() {
  local ours pid
  ours="$("$ROOT/scripts/firebird-server.sh" pid 2>/dev/null || true)"
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    if [ "$pid" != "$ours" ] && server_process "$pid"; then echo "$pid"; fi
  done
}

SUMS_BEFORE="$(system_checksums)"
PIDS_BEFORE="$(packaged_server_pids)"

check_machine_untouched() {
  local status=0
  if [ "$(system_checksums)" != "$SUMS_BEFORE" ]; then
    echo "ERRO: a configuração ou o banco de segurança do Firebird do sistema mudou durante os testes" >&2
    status=1
  fi
  for pid in $PIDS_BEFORE; do
    if ! server_process "$pid"; then
      echo "ERRO: o servidor Firebird do sistema (pid $pid) parou durante os testes" >&2
      status=1
    fi
  done
  return $status
}

# The embedded engine of every test shares its lock files in a folder of this run only:
# a test process killed on purpose mid-start can never leave the machine's own
# /tmp/firebird (or another run's) waiting on a lock it held.
TEST_LOCK_DIR="$(mktemp -d /tmp/quelvo-testlock.XXXXXX)"
export FIREBIRD_LOCK="$TEST_LOCK_DIR"

finish() {
  local status=$?
  "$ROOT/scripts/firebird-server.sh" stop || true
  rm -rf "$TEST_LOCK_DIR"
  check_machine_untouched || status=1
  exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

QUELVO_FB_PORT="$("$ROOT/scripts/firebird-server.sh" start)"
export QUELVO_FB_PORT

cd build-sanitize
ctest --output-on-failure -j"$(nproc)"
