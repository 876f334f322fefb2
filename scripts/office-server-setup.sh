#!/usr/bin/env bash
# Prepares the office's database server (Debian): the packaged Firebird 3 server, listening
# on the office network with encrypted traffic required, an administrator password chosen by
# the office, and the office database in the server's data folder. Prints the lines of
# anydac.ini that every workstation needs. Running it again changes nothing that is right.
#
#   sudo scripts/office-server-setup.sh                     fresh database
#   sudo scripts/office-server-setup.sh --mover ARQUIVO.FDB moves an embedded database there
#   sudo scripts/office-server-setup.sh --nova-senha        sets a new administrator password
#
# Settings (environment):
#   QUELVO_OFFICE_PASSWORD  the administrator password (otherwise asked; an empty answer, or
#                           no terminal, generates one, shown once)
#   QUELVO_OFFICE_PORT      the server's TCP port (3050)
#   QUELVO_OFFICE_BIND      the address it listens on (empty: every interface of the machine)
#   QUELVO_OFFICE_YES=1     answers yes to the question about a server this script did not set up
#   QUELVO_OFFICE_BACKUP_TIME  the daily backup's time, HH:MM (otherwise asked; default 02:30)
#   QUELVO_OFFICE_BACKUP_KEEP  how many daily backups are kept (otherwise asked; default 14)
#   QUELVO_OFFICE_BACKUP_DIR   where they go (default /var/backups/quelvo2016)
#   QUELVO_BACKUP_TOOL         the BackupRestore tool (default: on PATH, else the build's)
#   QUELVO_OFFICE_ROOT      a private root folder instead of the packaged installation: the
#                           engine's files are copied there, the server runs as the calling user
#                           from that folder (data in ROOT/data), nothing of the machine's
#                           own Firebird is touched. For trying the steps and for the tests;
#                           `--parar` stops that private server.
set -euo pipefail

FB_HOME=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_ETC=/etc/firebird/3.0
SERVER_BIN=/usr/sbin/firebird
PORT="${QUELVO_OFFICE_PORT:-3050}"
BIND="${QUELVO_OFFICE_BIND-}"
DB_NAME=QUELVO.FDB
PRIVATE_ROOT="${QUELVO_OFFICE_ROOT:-}"

if [ -n "$PRIVATE_ROOT" ]; then
  mkdir -p "$PRIVATE_ROOT"
  PRIVATE_ROOT="$(cd "$PRIVATE_ROOT" && pwd)"
  CONF_DIR="$PRIVATE_ROOT"
  SECURITY_DB="$PRIVATE_ROOT/security3.fdb"
  DATA_DIR="$PRIVATE_ROOT/data"
  SERVER_USER="$(id -un)"
  MARKER="$PRIVATE_ROOT/.quelvo-office"
  export FIREBIRD="$PRIVATE_ROOT" FIREBIRD_LOCK="$PRIVATE_ROOT/lock" FIREBIRD_TMP="$PRIVATE_ROOT/lock"
else
  CONF_DIR="$FB_ETC"
  SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
  DATA_DIR=/var/lib/firebird/3.0/data
  SERVER_USER=firebird
  MARKER="$FB_ETC/quelvo-office"
fi
CONF="$CONF_DIR/firebird.conf"
TARGET="$DATA_DIR/$DB_NAME"

MOVE_FROM=""
NEW_PASSWORD=0
ACTION=setup
while [ $# -gt 0 ]; do
  case "$1" in
    --mover) MOVE_FROM="${2:?informe o arquivo do banco de dados}"; shift 2 ;;
    --nova-senha) NEW_PASSWORD=1; shift ;;
    --parar) ACTION=stop; shift ;;
    *) echo "uso: $0 [--mover ARQUIVO.FDB] [--nova-senha] [--parar]" >&2; exit 2 ;;
  esac
done

say() { printf '%s\n' "$*" >&2; }
fail() { say "ERRO: $*"; exit 1; }

CHANGED=()
changed() { CHANGED+=("$1"); say "- $1"; }

# ---- the server process ------------------------------------------------------

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

private_pid() {
  local pid
  [ -f "$PRIVATE_ROOT/firebird.pid" ] || return 1
  pid="$(cat "$PRIVATE_ROOT/firebird.pid")"
  [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$SERVER_BIN" ] || return 1
  echo "$pid"
}

stop_server() {
  if [ -n "$PRIVATE_ROOT" ]; then
    local pid
    pid="$(private_pid)" || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do private_pid >/dev/null || return 0; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    for _ in $(seq 1 40); do private_pid >/dev/null || return 0; sleep 0.05; done
  else
    service_command stop
  fi
}

service_command() {
  if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    systemctl "$1" firebird3.0
  else
    service firebird3.0 "$1"
  fi
}

server_running() {
  if [ -n "$PRIVATE_ROOT" ]; then private_pid >/dev/null; else port_open "$PORT"; fi
}

start_server() {
  if [ -n "$PRIVATE_ROOT" ]; then
    (
      cd "$PRIVATE_ROOT"
      exec setsid "$SERVER_BIN" </dev/null >"$PRIVATE_ROOT/server.out" 2>&1
    ) &
    echo $! >"$PRIVATE_ROOT/firebird.pid"
  else
    service_command restart
  fi
  for _ in $(seq 1 100); do
    port_open "$PORT" && return 0
    sleep 0.1
  done
  fail "o servidor Firebird não respondeu na porta $PORT"
}

if [ "$ACTION" = stop ]; then
  [ -n "$PRIVATE_ROOT" ] || fail "--parar serve só para uma pasta própria (QUELVO_OFFICE_ROOT)"
  stop_server
  exit 0
fi

# Runs isql as the server's user, on the engine directly (no password over the network).
as_server_user() {
  if [ "$(id -un)" = "$SERVER_USER" ]; then "$@"; else runuser -u "$SERVER_USER" -- "$@"; fi
}

random_password() {
  /usr/bin/python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(16)))'
}

# ---- 1. the server installed -------------------------------------------------

PRE_EXISTING=0
install_server() {
  if [ -n "$PRIVATE_ROOT" ]; then
    if [ -f "$CONF" ]; then PRE_EXISTING=1; return; fi
    # As the package would: the engine's files, its settings, a security database.
    mkdir -p "$PRIVATE_ROOT/lock"
    for dir in intl lib plugins UDF; do cp -rL "$FB_HOME/$dir" "$PRIVATE_ROOT/$dir"; done
    cp -L "$FB_HOME/firebird.msg" "$PRIVATE_ROOT/"
    cp -L "$FB_ETC/plugins.conf" "$FB_ETC/fbtrace.conf" "$PRIVATE_ROOT/"
    sed -e '/^[[:space:]]*SecurityDatabase[[:space:]]*=/d' "$FB_ETC/firebird.conf" >"$CONF"
    printf '\nSecurityDatabase = %s\n' "$SECURITY_DB" >>"$CONF"
    echo "# Servidor do consultório: sem apelidos" >"$PRIVATE_ROOT/databases.conf"
    echo "create database '$SECURITY_DB';" | isql-fb -q >"$PRIVATE_ROOT/isql.out" 2>&1
    echo "create or alter user SYSDBA password '$(random_password)' using plugin Srp; commit;" \
      | isql-fb -q -user SYSDBA "$SECURITY_DB" >>"$PRIVATE_ROOT/isql.out" 2>&1 \
      || fail "não foi possível criar o banco de segurança: $(cat "$PRIVATE_ROOT/isql.out")"
    touch "$MARKER"
    changed "servidor Firebird preparado em $PRIVATE_ROOT"
  else
    [ "$(id -u)" = 0 ] || fail "rode como administrador da máquina: sudo $0"
    if dpkg -s firebird3.0-server >/dev/null 2>&1 && command -v isql-fb >/dev/null 2>&1; then
      PRE_EXISTING=1
      return
    fi
    PRE_EXISTING="$(dpkg -s firebird3.0-server >/dev/null 2>&1 && echo 1 || echo 0)"
    DEBIAN_FRONTEND=noninteractive apt-get install -y firebird3.0-server firebird3.0-utils >&2
    [ "$PRE_EXISTING" = 1 ] || touch "$MARKER"
    changed "pacotes do servidor Firebird 3 instalados"
  fi
}

ask_consent() {
  [ -f "$MARKER" ] && return 0
  [ "$PRE_EXISTING" = 1 ] || return 0
  say "Este servidor Firebird ($CONF) já existia e não foi preparado por este script."
  say "Ele seria reconfigurado: porta $PORT, rede, criptografia obrigatória e senha do administrador."
  if [ "${QUELVO_OFFICE_YES:-}" = 1 ]; then
    say "QUELVO_OFFICE_YES=1: continuando."
  elif [ -t 0 ]; then
    local answer
    read -r -p "Continuar? [s/N] " answer
    case "$answer" in s | S | sim | Sim | SIM) ;; *) fail "nada foi alterado" ;; esac
  else
    fail "nada foi alterado (sem terminal para perguntar; QUELVO_OFFICE_YES=1 confirma)"
  fi
  touch "$MARKER"
}

# ---- 2. the settings ---------------------------------------------------------

# The value of an active (not commented) key of firebird.conf, or "<none>".
conf_value() {
  awk -v key="$1" '
    { line = $0; sub(/#.*/, "", line) }
    line ~ "^[[:space:]]*" key "[[:space:]]*=" { sub(/^[^=]*=[[:space:]]*/, "", line); sub(/[[:space:]]+$/, "", line); value = line; found = 1 }
    END { if (found) print value; else print "<none>" }' "$CONF"
}

set_conf() {
  local key="$1" value="$2"
  [ "$(conf_value "$key")" = "$value" ] && return 0
  local tmp="$CONF.quelvo-tmp"
  sed -e "/^[[:space:]]*$key[[:space:]]*=/d" "$CONF" >"$tmp"
  grep -q '^# Quelvo 2016: servidor do consultório' "$tmp" || printf '\n# Quelvo 2016: servidor do consultório\n' >>"$tmp"
  printf '%s = %s\n' "$key" "$value" >>"$tmp"
  cat "$tmp" >"$CONF"   # keeps the file's owner and permissions
  rm -f "$tmp"
  changed "firebird.conf: $key = $value"
}

configure() {
  set_conf RemoteServicePort "$PORT"
  set_conf RemoteBindAddress "$BIND"
  set_conf WireCrypt Required
}

# ---- 3. the administrator password --------------------------------------------

PASSWORD=""
PASSWORD_SHOWN=0
password_set() { grep -q '^senha=definida' "$MARKER" 2>/dev/null; }

choose_password() {
  PASSWORD="${QUELVO_OFFICE_PASSWORD:-}"
  if [ -z "$PASSWORD" ] && [ -t 0 ]; then
    local again
    read -r -s -p "Senha do administrador do servidor (vazia: gerar uma): " PASSWORD; echo >&2
    if [ -n "$PASSWORD" ]; then
      read -r -s -p "Repita a senha: " again; echo >&2
      [ "$PASSWORD" = "$again" ] || fail "as senhas não conferem; nada mais foi alterado"
    fi
  fi
  if [ -z "$PASSWORD" ]; then
    PASSWORD="$(random_password)"
    PASSWORD_SHOWN=1
  fi
  case "$PASSWORD" in *"'"* | *'"'* | *' '*) fail "a senha não pode ter aspas nem espaços" ;; esac
}

set_password() {
  if password_set && [ "$NEW_PASSWORD" = 0 ]; then
    PASSWORD="${QUELVO_OFFICE_PASSWORD:-}"
    return
  fi
  choose_password
  stop_server
  echo "create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;" \
    | as_server_user isql-fb -q -user SYSDBA "$SECURITY_DB" >&2 \
    || fail "não foi possível definir a senha do administrador"
  grep -v '^senha=' "$MARKER" >"$MARKER.tmp" 2>/dev/null || true
  echo "senha=definida" >>"$MARKER.tmp"
  mv "$MARKER.tmp" "$MARKER"
  changed "senha do administrador (SYSDBA) definida"
}

# ---- 4. the database -----------------------------------------------------------

sql_count_relations() {
  echo "select 'TABELAS=' || count(*) from rdb\$relations;" \
    | as_server_user isql-fb -q -user SYSDBA "$1" 2>&1 | grep -o 'TABELAS=[0-9]*' || true
}

prepare_database() {
  mkdir -p "$DATA_DIR"
  if [ -n "$MOVE_FROM" ]; then
    move_database
    return
  fi
  if [ -e "$TARGET" ]; then
    return
  fi
  echo "create database '$TARGET' page_size 8192 default character set WIN1252;" \
    | as_server_user isql-fb -q >&2 || fail "não foi possível criar $TARGET"
  changed "banco de dados criado: $TARGET"
}

move_database() {
  local moved="$MOVE_FROM.movido-para-servidor"
  if [ ! -e "$MOVE_FROM" ] && [ -e "$moved" ] && [ -e "$TARGET" ]; then
    return   # moved by an earlier run (the server has used it since)
  fi
  [ -f "$MOVE_FROM" ] || fail "o banco de dados $MOVE_FROM não existe"
  if [ -e "$TARGET" ]; then
    fail "já existe um banco de dados em $TARGET: ele não será substituído, e $MOVE_FROM fica onde está"
  fi
  local copy="$DATA_DIR/.$DB_NAME.copia"
  rm -f "$copy"
  cp "$MOVE_FROM" "$copy"
  chown "$SERVER_USER:" "$copy" 2>/dev/null || chown "$SERVER_USER" "$copy"
  chmod 660 "$copy"
  # Verified: the same bytes, and the engine opens the copy as the server's user.
  if [ "$(sha256sum <"$MOVE_FROM")" != "$(sha256sum <"$copy")" ]; then
    rm -f "$copy"
    fail "a cópia de $MOVE_FROM não confere com o original; nada foi movido"
  fi
  if [ -z "$(sql_count_relations "$copy")" ]; then
    rm -f "$copy"
    fail "a cópia de $MOVE_FROM não abre como banco de dados; nada foi movido"
  fi
  # A link never replaces a file that appeared meanwhile.
  ln "$copy" "$TARGET" || { rm -f "$copy"; fail "não foi possível pôr a cópia em $TARGET"; }
  rm -f "$copy"
  mv -n "$MOVE_FROM" "$moved"
  changed "banco de dados movido para $TARGET (o original ficou como $moved)"
}

own_database() {
  [ -e "$TARGET" ] || return 0
  if [ "$(stat -c %U "$TARGET")" != "$SERVER_USER" ]; then
    chown "$SERVER_USER:" "$TARGET"
    changed "dono de $TARGET: $SERVER_USER"
  fi
  if [ "$(stat -c %a "$TARGET")" != 660 ]; then
    chmod 660 "$TARGET"
    changed "permissões de $TARGET: 660"
  fi
}

# ---- 5. the workstations' lines --------------------------------------------------

host_name() {
  if [ -n "$BIND" ] && [ "$BIND" != "0.0.0.0" ]; then echo "$BIND"; return; fi
  local address
  address="$(hostname -I 2>/dev/null | awk '{print $1}')"
  echo "${address:-$(hostname)}"
}

check_link() {
  [ -n "$PASSWORD" ] || return 0
  local answer
  answer="$(echo "select 'CRIPTOGRAFIA=' || rdb\$get_context('SYSTEM', 'WIRE_ENCRYPTED') from rdb\$database;" \
    | env -u FIREBIRD isql-fb -q -user SYSDBA -password "$PASSWORD" "localhost/$PORT:$TARGET" 2>&1 || true)"
  case "$answer" in
    *CRIPTOGRAFIA=TRUE*) say "Conferido: o servidor responde na porta $PORT com a senha e a conexão é criptografada." ;;
    *) fail "o servidor não aceitou a conexão de conferência: $answer" ;;
  esac
}

print_lines() {
  local password_line="Password=$PASSWORD"
  [ -n "$PASSWORD" ] || password_line="Password=(a senha do administrador definida na primeira execução)"
  if [ "$PASSWORD_SHOWN" = 1 ]; then
    say ""
    say "Senha gerada para o administrador (SYSDBA): $PASSWORD"
    say "Anote-a: ela não será mostrada de novo."
  fi
  say ""
  say "Em cada computador do consultório, no anydac.ini ao lado do programa:"
  cat <<EOF
[Firebird]
ConnectionName=QUELVO
ServerType=server
Port=$PORT

[QUELVO]
Server=$(host_name)
Database=$TARGET
User_Name=SYSDBA
$password_line
EOF
}

# ---- 6. the daily backup ---------------------------------------------------------
# A systemd timer runs the tool's command line every day through this server (the
# administrator's password sits in a root-only anydac.ini, never in the unit or argv),
# keeps the newest backups and never the last verified one away.

backup_tool() {
  local tool="${QUELVO_BACKUP_TOOL:-}"
  [ -n "$tool" ] || tool="$(command -v BackupRestore 2>/dev/null || true)"
  [ -n "$tool" ] || tool="$(cd "$(dirname "$0")/.." && pwd)/build/bin/BackupRestore"
  echo "$tool"
}

ask_value() {   # question, default, value from the environment
  local answer="$3"
  if [ -z "$answer" ] && [ -t 0 ]; then
    read -r -p "$1 [$2]: " answer || true
  fi
  echo "${answer:-$2}"
}

install_backup_timer() {
  local time keep dir tool units conf_dir
  if [ -n "$PRIVATE_ROOT" ]; then conf_dir="$PRIVATE_ROOT/backup"; else conf_dir=/etc/quelvo2016-backup; fi
  if [ -z "$PASSWORD" ]; then
    if [ -f "$conf_dir/anydac.ini" ]; then say "Backup diário: já agendado."; else
      say "Backup diário: não agendado (rode de novo com --nova-senha para agendá-lo)."; fi
    return 0
  fi
  time="$(ask_value "Horário do backup diário (HH:MM)" 02:30 "${QUELVO_OFFICE_BACKUP_TIME:-}")"
  [[ "$time" =~ ^([01][0-9]|2[0-3]):[0-5][0-9]$ ]] || fail "horário inválido para o backup diário: $time"
  keep="$(ask_value "Quantos backups diários manter" 14 "${QUELVO_OFFICE_BACKUP_KEEP:-}")"
  [[ "$keep" =~ ^[1-9][0-9]*$ ]] || fail "quantidade inválida de backups: $keep"
  tool="$(backup_tool)"
  if [ ! -x "$tool" ]; then
    say "ATENÇÃO: backup diário NÃO agendado: a ferramenta BackupRestore não foi encontrada ($tool)."
    say "Instale o programa neste computador (ou informe QUELVO_BACKUP_TOOL) e rode este script de novo."
    return 0
  fi
  if [ -n "$PRIVATE_ROOT" ]; then
    dir="${QUELVO_OFFICE_BACKUP_DIR:-$PRIVATE_ROOT/backups}"
    units="$PRIVATE_ROOT/systemd"
  else
    dir="${QUELVO_OFFICE_BACKUP_DIR:-/var/backups/quelvo2016}"
    units=/etc/systemd/system
  fi
  mkdir -p "$units" "$conf_dir" "$dir"
  chmod 700 "$conf_dir" "$dir"
  (
    umask 077
    printf '%s\n' "[Firebird]" "ConnectionName=QUELVO" "ServerType=server" "Port=$PORT" "" \
      "[QUELVO]" "Server=localhost" "Database=$TARGET" "User_Name=SYSDBA" "Password=$PASSWORD" \
      >"$conf_dir/anydac.ini"
  )
  chmod 600 "$conf_dir/anydac.ini"
  printf '%s\n' "[Unit]" \
    "Description=Quelvo 2016: backup verificado do banco de dados do consultório" \
    "After=network.target firebird3.0.service" "" \
    "[Service]" "Type=oneshot" "UMask=0077" "WorkingDirectory=$conf_dir" \
    "ExecStart=\"$tool\" --backup --connection \"$conf_dir/anydac.ini\" --database \"$TARGET\" --folder \"$dir\" --keep $keep" \
    >"$units/quelvo2016-backup.service"
  printf '%s\n' "[Unit]" "Description=Quelvo 2016: backup diário às $time" "" \
    "[Timer]" "OnCalendar=*-*-* $time:00" "Persistent=true" "" \
    "[Install]" "WantedBy=timers.target" >"$units/quelvo2016-backup.timer"
  if [ -z "$PRIVATE_ROOT" ] && command -v systemctl >/dev/null 2>&1; then
    systemctl daemon-reload
    systemctl enable --now quelvo2016-backup.timer >/dev/null
  fi
  say "Backup diário às $time em $dir (mantidos $keep; o registro fica em $dir/BackupRestore.log)."
}

# ---- the run ----------------------------------------------------------------------

install_server
ask_consent
configure
set_password
prepare_database
own_database
if [ "${#CHANGED[@]}" -gt 0 ] || ! server_running; then
  stop_server
  start_server
  say "Servidor Firebird ativo na porta $PORT."
fi
check_link
install_backup_timer
if [ "${#CHANGED[@]}" -eq 0 ]; then
  say "Nada a mudar: o servidor já estava preparado."
fi
print_lines
