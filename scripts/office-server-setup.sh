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
#   ... --senha-arquivo ARQUIVO                            the administrator password from the
#                                                           first line of ARQUIVO (0600, yours)
#   ... --lembretes EMAILS.INI [--lembretes-conta ALIAS] --lembretes-senha-arquivo ARQUIVO
#                                                           appointment notices sent every 10 minutes
#                                                           by this server, through that account of the
#                                                           program's emails.ini; its e-mail password
#                                                           from ARQUIVO (0600, yours)
#
# The password is never taken from the command line or the environment: it is asked on the
# terminal (an empty answer, or no terminal, generates one, shown once) or read from a file
# only its owner may read. The steps run in an order that never exposes the server with an
# old password: the password is chosen before anything changes and set before the server
# listens on the network, firebird.conf is written last, and a step that fails puts back the
# settings and the running server as they were.
#
# Settings (environment):
#   QUELVO_OFFICE_PORT      the server's TCP port (3050)
#   QUELVO_OFFICE_BIND      the address it listens on (empty: every interface of the machine)
#   QUELVO_OFFICE_YES=1     answers yes to the question about a server this script did not set up
#   QUELVO_OFFICE_BACKUP_TIME  the daily backup's time, HH:MM (otherwise asked; default 02:30)
#   QUELVO_OFFICE_BACKUP_KEEP  how many daily backups are kept (otherwise asked; default 14)
#   QUELVO_OFFICE_BACKUP_DIR   where they go (default /var/backups/quelvo2016)
#   QUELVO_BACKUP_TOOL         the BackupRestore tool (default: on PATH, else the build's)
#   QUELVO_NOTICES_TOOL        the EnviarLembretes sender (default: on PATH, else the build's)
#   QUELVO_OFFICE_ROOT      a private root folder instead of the packaged installation: the
#                           engine's files are copied there, the server runs as the calling user
#                           from that folder (data in ROOT/data), nothing of the machine's
#                           own Firebird is touched. For trying the steps and for the tests;
#                           `--parar` stops that private server.
set -euo pipefail
umask 077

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
PASSWORD_FILE=""
NOTICES_INI=""
NOTICES_ALIAS=""
NOTICES_PASSWORD_FILE=""
ACTION=setup
while [ $# -gt 0 ]; do
  case "$1" in
    --mover) MOVE_FROM="${2:?informe o arquivo do banco de dados}"; shift 2 ;;
    --nova-senha) NEW_PASSWORD=1; shift ;;
    --senha-arquivo) PASSWORD_FILE="${2:?informe o arquivo da senha}"; shift 2 ;;
    --parar) ACTION=stop; shift ;;
    --lembretes) NOTICES_INI="${2:?informe o emails.ini do programa}"; shift 2 ;;
    --lembretes-conta) NOTICES_ALIAS="${2:?informe a conta de e-mail}"; shift 2 ;;
    --lembretes-senha-arquivo) NOTICES_PASSWORD_FILE="${2:?informe o arquivo da senha do e-mail}"; shift 2 ;;
    *) echo "uso: $0 [--mover ARQUIVO.FDB] [--nova-senha] [--senha-arquivo ARQUIVO] [--parar]" \
         "[--lembretes EMAILS.INI [--lembretes-conta ALIAS] [--lembretes-senha-arquivo ARQUIVO]]" >&2; exit 2 ;;
  esac
done

say() { printf '%s\n' "$*" >&2; }
fail() { say "ERRO: $*"; exit 1; }

if [ -n "${QUELVO_OFFICE_PASSWORD+definida}" ]; then
  fail "QUELVO_OFFICE_PASSWORD não é mais aceita (a senha ficaria visível para outros programas e no histórico do terminal): use --senha-arquivo ARQUIVO (chmod 600) ou responda à pergunta; nada foi alterado"
fi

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
  if [ -n "$PRIVATE_ROOT" ]; then
    private_pid >/dev/null
  elif command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    systemctl is-active --quiet firebird3.0
  else
    service firebird3.0 status >/dev/null 2>&1
  fi
}

# The port the settings in place name (the engine's 3050 when they name none).
configured_port() {
  local port
  port="$(conf_value RemoteServicePort "$CONF")"
  [ "$port" = "<none>" ] && port=3050
  echo "$port"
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
  local port
  port="$(configured_port)"
  for _ in $(seq 1 100); do
    port_open "$port" && return 0
    sleep 0.1
  done
  return 1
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

# ---- undoing a run that fails -------------------------------------------------------

# What this run changed that a failure must put back.
SERVER_WAS_RUNNING=0
SERVER_STOPPED=0
CONF_SAVED=""          # firebird.conf as it was, while ours is put in place
CREATED_TARGET=0       # the database this run created
MOVED_ORIGINAL=""      # the name the original of --mover now has
PASSWORD_CHANGED=0     # the new password is in the security database (it cannot be taken back)

put_back() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    if [ -n "$CONF_SAVED" ] && [ -f "$CONF_SAVED" ]; then
      cat "$CONF_SAVED" >"$CONF" && say "firebird.conf voltou a ser como era."
    fi
    if [ -n "$MOVED_ORIGINAL" ] && [ -e "$MOVED_ORIGINAL" ] && [ ! -e "$MOVE_FROM" ]; then
      mv -n "$MOVED_ORIGINAL" "$MOVE_FROM" && rm -f "$TARGET"
      say "$MOVE_FROM voltou ao seu lugar; o servidor não recebeu o banco de dados."
    elif [ "$CREATED_TARGET" = 1 ]; then
      rm -f "$TARGET"
    fi
    if [ "$SERVER_STOPPED" = 1 ] && [ "$SERVER_WAS_RUNNING" = 1 ] && ! server_running; then
      start_server && say "O servidor Firebird voltou a funcionar como antes."
    fi
    if [ "$PASSWORD_CHANGED" = 1 ]; then
      say "A nova senha do administrador já vale no servidor; rode o script de novo com a mesma senha (--senha-arquivo) para concluir."
    fi
  fi
  [ -z "$CONF_SAVED" ] || rm -f "$CONF_SAVED"
  exit "$status"
}

# ---- 1. the server installed -------------------------------------------------

PRE_EXISTING=0
server_present() {
  if [ -n "$PRIVATE_ROOT" ]; then
    [ -f "$CONF" ]
  else
    dpkg -s firebird3.0-server >/dev/null 2>&1
  fi
}

install_server() {
  if [ -n "$PRIVATE_ROOT" ]; then
    [ -f "$CONF" ] && return
    # As the package would: the engine's files, its settings, a security database.
    mkdir -p "$PRIVATE_ROOT/lock"
    for dir in intl lib plugins UDF; do cp -rL "$FB_HOME/$dir" "$PRIVATE_ROOT/$dir"; done
    cp -L "$FB_HOME/firebird.msg" "$PRIVATE_ROOT/"
    cp -L "$FB_ETC/plugins.conf" "$FB_ETC/fbtrace.conf" "$PRIVATE_ROOT/"
    sed -e '/^[[:space:]]*SecurityDatabase[[:space:]]*=/d' "$FB_ETC/firebird.conf" >"$CONF"
    printf '\nSecurityDatabase = %s\n' "$SECURITY_DB" >>"$CONF"
    echo "# Servidor do consultório: sem apelidos" >"$PRIVATE_ROOT/databases.conf"
    if ! echo "create database '$SECURITY_DB';" | isql-fb -q >"$PRIVATE_ROOT/isql.out" 2>&1 \
       || ! echo "create or alter user SYSDBA password '$(random_password)' using plugin Srp; commit;" \
            | isql-fb -q -bail -user SYSDBA "$SECURITY_DB" >>"$PRIVATE_ROOT/isql.out" 2>&1; then
      fail "não foi possível criar o banco de segurança: $(cat "$PRIVATE_ROOT/isql.out")"
    fi
    touch "$MARKER"
    changed "servidor Firebird preparado em $PRIVATE_ROOT"
  else
    [ "$(id -u)" = 0 ] || fail "rode como administrador da máquina: sudo $0"
    if server_present && command -v isql-fb >/dev/null 2>&1; then
      return
    fi
    # The package's own service listens on this machine only, with a password of its own,
    # until the steps below have set the office's.
    (umask 022; DEBIAN_FRONTEND=noninteractive apt-get install -y firebird3.0-server firebird3.0-utils >&2) \
      || fail "não foi possível instalar os pacotes do servidor Firebird 3"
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
  CONSENTED=1
}

# ---- 2. the administrator password (chosen before anything changes) -------------

PASSWORD=""
PASSWORD_SHOWN=0
password_set() { grep -q '^senha=definida' "$MARKER" 2>/dev/null; }
needs_new_password() { ! password_set || [ "$NEW_PASSWORD" = 1 ]; }

# The first line of the file named by --senha-arquivo: a file of this user's (or root's)
# that nobody else may read or write.
check_private_file() {
  [ -f "$1" ] && [ ! -L "$1" ] || fail "o arquivo de senha $1 não existe"
  local owner mode
  owner="$(stat -c %u "$1")"
  mode="$(stat -c %a "$1")"
  if { [ "$owner" != "$(id -u)" ] && [ "$owner" != 0 ]; } || [ $((8#$mode & 8#077)) -ne 0 ]; then
    fail "o arquivo de senha $1 pode ser lido por outros (permissões $mode, dono $(stat -c %U "$1")); use chmod 600; nada foi alterado"
  fi
  [ -s "$1" ] || fail "o arquivo de senha $1 está vazio; nada foi alterado"
}

read_password_file() {
  check_private_file "$PASSWORD_FILE"
  IFS= read -r PASSWORD <"$PASSWORD_FILE" || [ -n "$PASSWORD" ] \
    || fail "o arquivo de senha $PASSWORD_FILE está vazio; nada foi alterado"
  PASSWORD="${PASSWORD%$'\r'}"
}

choose_password() {
  if [ -n "$PASSWORD_FILE" ]; then
    read_password_file
  elif needs_new_password && [ -t 0 ]; then
    local again
    read -r -s -p "Senha do administrador do servidor (vazia: gerar uma): " PASSWORD; echo >&2
    if [ -n "$PASSWORD" ]; then
      read -r -s -p "Repita a senha: " again; echo >&2
      [ "$PASSWORD" = "$again" ] || fail "as senhas não conferem; nada foi alterado"
    fi
  fi
  if [ -z "$PASSWORD" ] && needs_new_password; then
    PASSWORD="$(random_password)"
    PASSWORD_SHOWN=1
  fi
  case "$PASSWORD" in *"'"* | *'"'* | *' '* | *\\*) fail "a senha não pode ter aspas, espaços nem barras invertidas; nada foi alterado" ;; esac
  return 0
}

# Set through the engine directly, as the server's user, on the office database (the
# server is stopped meanwhile: it holds the security database). Nothing listens on the
# network with the new settings before this step.
set_password() {
  needs_new_password || return 0
  if server_running; then
    stop_server
    SERVER_STOPPED=1
  fi
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$PASSWORD" \
    | as_server_user isql-fb -q -bail -user SYSDBA "$TARGET" >&2 \
    || fail "não foi possível definir a senha do administrador"
  PASSWORD_CHANGED=1
  grep -v '^senha=' "$MARKER" >"$MARKER.tmp" 2>/dev/null || true
  echo "senha=definida" >>"$MARKER.tmp"
  mv "$MARKER.tmp" "$MARKER"
  changed "senha do administrador (SYSDBA) definida"
}

# ---- 3. the database -----------------------------------------------------------

sql_count_relations() {
  echo "select 'TABELAS=' || count(*) from rdb\$relations;" \
    | as_server_user isql-fb -q -user SYSDBA "$1" 2>&1 | grep -o 'TABELAS=[0-9]*' || true
}

prepare_database() {
  mkdir -p "$DATA_DIR"
  [ -n "$PRIVATE_ROOT" ] || chown "$SERVER_USER:" "$DATA_DIR"
  if [ -n "$MOVE_FROM" ]; then
    move_database
    return
  fi
  if [ -e "$TARGET" ]; then
    return
  fi
  echo "create database '$TARGET' page_size 8192 default character set WIN1252;" \
    | as_server_user isql-fb -q -bail >&2 || fail "não foi possível criar $TARGET"
  CREATED_TARGET=1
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
  if [ -e "$moved" ] || [ -L "$moved" ]; then
    fail "já existe $moved: o original não poderia ser posto de lado com esse nome; renomeie esse arquivo e rode de novo (nada foi movido)"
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
  CREATED_TARGET=1
  # The original is put aside only under a name nobody took meanwhile, and said so only
  # when it really moved.
  mv -n "$MOVE_FROM" "$moved" || true
  if [ -e "$MOVE_FROM" ] || [ ! -e "$moved" ]; then
    fail "o original $MOVE_FROM não pôde ser renomeado para $moved; nada foi movido"
  fi
  MOVED_ORIGINAL="$moved"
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

# ---- 4. the settings (written last) ----------------------------------------------

# The value of an active (not commented) key of a firebird.conf, or "<none>".
conf_value() {
  awk -v key="$1" '
    { line = $0; sub(/#.*/, "", line) }
    line ~ "^[[:space:]]*" key "[[:space:]]*=" { sub(/^[^=]*=[[:space:]]*/, "", line); sub(/[[:space:]]+$/, "", line); value = line; found = 1 }
    END { if (found) print value; else print "<none>" }' "$2"
}

# Sets one key in the settings being prepared (a copy of firebird.conf).
set_conf() {
  local file="$1" key="$2" value="$3"
  [ "$(conf_value "$key" "$file")" = "$value" ] && return 0
  local tmp="$file.key"
  sed -e "/^[[:space:]]*$key[[:space:]]*=/d" "$file" >"$tmp"
  grep -q '^# Quelvo 2016: servidor do consultório' "$tmp" || printf '\n# Quelvo 2016: servidor do consultório\n' >>"$tmp"
  printf '%s = %s\n' "$key" "$value" >>"$tmp"
  mv "$tmp" "$file"
  changed "firebird.conf: $key = $value"
}

# The server listens on the office network, only with encrypted traffic, and opens
# databases only in the office's data folder.
configure() {
  local next
  next="$(mktemp "$CONF_DIR/.firebird.conf.XXXXXX")"
  CONF_SAVED="$(mktemp "$CONF_DIR/.firebird.conf.antes.XXXXXX")"
  cat "$CONF" >"$CONF_SAVED"
  cat "$CONF" >"$next"
  set_conf "$next" RemoteServicePort "$PORT"
  set_conf "$next" RemoteBindAddress "$BIND"
  set_conf "$next" WireCrypt Required
  set_conf "$next" DatabaseAccess "Restrict $DATA_DIR"
  if ! cmp -s "$next" "$CONF"; then
    if server_running && [ "$SERVER_STOPPED" = 0 ]; then
      stop_server
      SERVER_STOPPED=1
    fi
    cat "$next" >"$CONF"   # keeps the file's owner and permissions
  fi
  rm -f "$next"
}

# ---- 5. the workstations' lines --------------------------------------------------

host_name() {
  if [ -n "$BIND" ] && [ "$BIND" != "0.0.0.0" ]; then echo "$BIND"; return; fi
  local address
  address="$(hostname -I 2>/dev/null | awk '{print $1}')"
  echo "${address:-$(hostname)}"
}

# The password goes to isql on its input, never on its command line.
check_link() {
  [ -n "$PASSWORD" ] || return 0
  local answer
  answer="$(printf "connect 'localhost/%s:%s' user SYSDBA password '%s';\nselect 'CRIPTOGRAFIA=' || rdb\$get_context('SYSTEM', 'WIRE_ENCRYPTED') from rdb\$database;\n" \
              "$PORT" "$TARGET" "$PASSWORD" | env -u FIREBIRD isql-fb -q 2>&1 || true)"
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
  say "Em cada computador do consultório, no anydac.ini ao lado do programa (só o usuário do programa pode lê-lo: chmod 600):"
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

# The administrator's connection for a job on this machine, readable by its owner only.
write_service_anydac() {
  (
    umask 077
    printf '%s\n' "[Firebird]" "ConnectionName=QUELVO" "ServerType=server" "Port=$PORT" "" \
      "[QUELVO]" "Server=localhost" "Database=$TARGET" "User_Name=SYSDBA" "Password=$PASSWORD" >"$1"
  )
  chmod 600 "$1"
}

# A one-shot service and its timer, enabled at once on the real installation.
install_timer() {   # units folder, name, working folder, user (empty: root), command, service text, timer text, OnCalendar, Persistent
  printf '%s\n' "[Unit]" "Description=$6" "After=network.target firebird3.0.service" "" \
    "[Service]" "Type=oneshot" "UMask=0077" "WorkingDirectory=$3" ${4:+"User=$4"} "ExecStart=$5" \
    >"$1/$2.service"
  printf '%s\n' "[Unit]" "Description=$7" "" "[Timer]" "OnCalendar=$8" "Persistent=$9" "" \
    "[Install]" "WantedBy=timers.target" >"$1/$2.timer"
  if [ -z "$PRIVATE_ROOT" ] && command -v systemctl >/dev/null 2>&1; then
    systemctl daemon-reload
    systemctl enable --now "$2.timer" >/dev/null
  fi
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
  write_service_anydac "$conf_dir/anydac.ini"
  install_timer "$units" quelvo2016-backup "$conf_dir" "" \
    "\"$tool\" --backup --connection \"$conf_dir/anydac.ini\" --database \"$TARGET\" --folder \"$dir\" --keep $keep" \
    "Quelvo 2016: backup verificado do banco de dados do consultório" \
    "Quelvo 2016: backup diário às $time" "*-*-* $time:00" true
  say "Backup diário às $time em $dir (mantidos $keep; o registro fica em $dir/BackupRestore.log)."
}

# ---- 7. the appointment notices -------------------------------------------------
# A systemd timer runs the command-line sender every 10 minutes, as a user of its own
# (quelvo2016; here, in a private root, the calling user). Its folder, readable by that
# user only, holds the connection (anydac.ini), the program's e-mail accounts
# (emails.ini) and the e-mail password (senha-email, 0600): never in the database, the
# unit or argv.

notices_tool() {
  local tool="${QUELVO_NOTICES_TOOL:-}"
  [ -n "$tool" ] || tool="$(command -v EnviarLembretes 2>/dev/null || true)"
  [ -n "$tool" ] || [ ! -x /usr/lib/quelvo2016/EnviarLembretes ] || tool=/usr/lib/quelvo2016/EnviarLembretes
  [ -n "$tool" ] || tool="$(cd "$(dirname "$0")/.." && pwd)/build/bin/EnviarLembretes"
  echo "$tool"
}

# The account's section of emails.ini: the alias named, else the first one listed.
notices_alias() {
  if [ -n "$NOTICES_ALIAS" ]; then echo "$NOTICES_ALIAS"; return; fi
  awk -F= 'BEGIN{IGNORECASE=1} /^\[/{inside = tolower($0) == "[emails]"; next}
           inside && $1 ~ /^[[:space:]]*0[[:space:]]*$/ {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' "$NOTICES_INI"
}

notices_key() {   # alias, key
  awk -v section="[$1]" -v key="$2" 'BEGIN{IGNORECASE=1}
      /^\[/{inside = tolower($0) == tolower(section); next}
      inside { k = $0; sub(/=.*/, "", k); if (tolower(k) == tolower(key)) { sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit } }' \
    "$NOTICES_INI"
}

# Before anything changes: the files named are usable.
check_notices_options() {
  [ -n "$NOTICES_INI" ] || { [ -z "$NOTICES_PASSWORD_FILE$NOTICES_ALIAS" ] || fail "--lembretes-conta e --lembretes-senha-arquivo pedem --lembretes EMAILS.INI; nada foi alterado"; return 0; }
  [ -f "$NOTICES_INI" ] || fail "o arquivo $NOTICES_INI não existe; nada foi alterado"
  NOTICES_ALIAS="$(notices_alias)"
  [ -n "$NOTICES_ALIAS" ] && [ -n "$(notices_key "$NOTICES_ALIAS" SMTP)" ] \
    || fail "a conta de e-mail \"$NOTICES_ALIAS\" não está em $NOTICES_INI; nada foi alterado"
  case "$NOTICES_ALIAS" in *'"'* | *\\* | *%* | *\$*) fail "o nome da conta de e-mail não pode ter aspas, %, \$ nem barras invertidas" ;; esac
  if [ "$(notices_key "$NOTICES_ALIAS" Autenticacao)" != N ]; then
    [ -n "$NOTICES_PASSWORD_FILE" ] || fail "a conta \"$NOTICES_ALIAS\" exige senha: informe --lembretes-senha-arquivo ARQUIVO (0600); nada foi alterado"
    check_private_file "$NOTICES_PASSWORD_FILE"
  fi
}

install_notices_timer() {
  local conf_dir units tool user backup_ini
  if [ -n "$PRIVATE_ROOT" ]; then
    conf_dir="$PRIVATE_ROOT/lembretes"
    backup_ini="$PRIVATE_ROOT/backup/anydac.ini"
  else
    conf_dir=/etc/quelvo2016-lembretes
    backup_ini=/etc/quelvo2016-backup/anydac.ini
  fi
  if [ -z "$NOTICES_INI" ]; then
    if [ -f "$conf_dir/emails.ini" ]; then
      # A new administrator password reaches the notices' connection too.
      if [ -n "$PASSWORD" ]; then
        write_service_anydac "$conf_dir/anydac.ini"
        [ -n "$PRIVATE_ROOT" ] || chown quelvo2016: "$conf_dir/anydac.ini"
      fi
      say "Lembretes por e-mail: já agendados."
    else
      say "Lembretes por e-mail: não agendados (rode de novo com --lembretes EMAILS.INI para agendá-los)."
    fi
    return 0
  fi
  tool="$(notices_tool)"
  if [ ! -x "$tool" ]; then
    say "ATENÇÃO: lembretes NÃO agendados: o programa EnviarLembretes não foi encontrado ($tool)."
    return 0
  fi
  # The connection: the administrator password chosen in this run, or the backup's.
  if [ -z "$PASSWORD" ] && [ ! -f "$backup_ini" ]; then
    say "Lembretes por e-mail: não agendados (rode de novo com --nova-senha para agendá-los)."
    return 0
  fi
  if [ -n "$PRIVATE_ROOT" ]; then
    units="$PRIVATE_ROOT/systemd"
    user="$(id -un)"
  else
    units=/etc/systemd/system
    user=quelvo2016
    id -u "$user" >/dev/null 2>&1 \
      || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  fi
  mkdir -p "$units" "$conf_dir"
  chmod 700 "$conf_dir"
  if [ -n "$PASSWORD" ]; then write_service_anydac "$conf_dir/anydac.ini"; else
    (umask 077; cat "$backup_ini" >"$conf_dir/anydac.ini"); fi
  (
    umask 077
    cat "$NOTICES_INI" >"$conf_dir/emails.ini"
    # An account without a login keeps no password of an earlier one.
    if [ -n "$NOTICES_PASSWORD_FILE" ]; then cat "$NOTICES_PASSWORD_FILE" >"$conf_dir/senha-email"; else
      rm -f "$conf_dir/senha-email"; fi
  )
  chmod 600 "$conf_dir"/*
  [ -n "$PRIVATE_ROOT" ] || chown -R "$user:" "$conf_dir"
  local password_option=""
  [ ! -f "$conf_dir/senha-email" ] || password_option=" --senha-arquivo \"$conf_dir/senha-email\""
  install_timer "$units" quelvo2016-lembretes "$conf_dir" "$( [ -n "$PRIVATE_ROOT" ] || echo "$user")" \
    "\"$tool\" --pasta \"$conf_dir\" --conta \"$NOTICES_ALIAS\"$password_option" \
    "Quelvo 2016: avisos de consulta por e-mail" "Quelvo 2016: avisos de consulta a cada 10 minutos" \
    "*:0/10" false
  say "Lembretes por e-mail a cada 10 minutos pela conta \"$NOTICES_ALIAS\", como o usuário $user."
  say "A senha do e-mail fica só em $conf_dir/senha-email (legível apenas por $user), nunca no banco de dados."
}

# ---- the run ----------------------------------------------------------------------

CONSENTED=0
server_present && PRE_EXISTING=1
ask_consent
choose_password
check_notices_options
trap put_back EXIT
server_running && SERVER_WAS_RUNNING=1
install_server
[ "$CONSENTED" = 0 ] || touch "$MARKER"
prepare_database
own_database
set_password
configure
if [ "${#CHANGED[@]}" -gt 0 ] || ! server_running; then
  stop_server
  SERVER_STOPPED=1
  start_server || fail "o servidor Firebird não respondeu na porta $PORT"
  say "Servidor Firebird ativo na porta $PORT."
fi
check_link
trap - EXIT
[ -z "$CONF_SAVED" ] || rm -f "$CONF_SAVED"
install_backup_timer
install_notices_timer
if [ "${#CHANGED[@]}" -eq 0 ]; then
  say "Nada a mudar: o servidor já estava preparado."
fi
print_lines
