#!/usr/bin/env bash
# Installs, without questions, the Debian packages a command needs. Safe to run again:
# packages already present are left alone.
#
#   scripts/install-deps.sh           what building and running the program needs (run.sh):
#                                     compilers, Qt, the embedded Firebird engine, libcurl,
#                                     libzip, libxlsxwriter, libsodium, fonts. No database server.
#   scripts/install-deps.sh --tests   that, plus what the tests need (test.sh): the Firebird
#                                     server binaries and tools the tests' private servers run,
#                                     the SMTP server, openssl, poppler, xvfb and ImageMagick.
#   scripts/install-deps.sh --list [--tests]   prints the package list and installs nothing.
#
# The Firebird server package is installed for the tests only for its binaries: its own
# service is neither started during the install nor enabled at boot, and no administrator
# password is preset (the package then chooses a random one of its own).
set -euo pipefail

RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n qt6-svg-dev
  firebird-dev libfbclient2 firebird3.0-server-core
  libcurl4-openssl-dev libssl-dev libzip-dev libxlsxwriter-dev libqrencode-dev libsodium-dev libsodium23
  openssl fonts-dejavu-core
)
TEST_PACKAGES=(
  firebird3.0-server firebird3.0-utils
  python3-aiosmtpd python3-icalendar openssl poppler-utils qpdf
  xvfb xauth imagemagick
  dpkg-dev lintian
)
SERVER_PACKAGE=firebird3.0-server
SERVER_SERVICE=firebird3.0
# The administrator password an earlier version of this script preset for the packaged server.
PUBLISHED_PASSWORD=plumtrove

TESTS=0
LIST=0
for argument in "$@"; do
  case "$argument" in
    --tests) TESTS=1 ;;
    --list) LIST=1 ;;
    *) echo "uso: $0 [--tests] [--list]" >&2; exit 2 ;;
  esac
done

wanted_packages() {
  printf '%s\n' "${RUN_PACKAGES[@]}"
  if [ "$TESTS" = 1 ]; then printf '%s\n' "${TEST_PACKAGES[@]}"; fi
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Tells the machine's owner when the packaged server still has the password that was
# published with an earlier version of this script.
warn_published_password() {
  installed "$SERVER_PACKAGE" || return 0
  local file
  for file in /etc/firebird/3.0/SYSDBA.password; do
    if [ -r "$file" ] && grep -q "$PUBLISHED_PASSWORD" "$file"; then
      cat >&2 <<EOF
ATENÇÃO: o servidor Firebird desta máquina ($SERVER_PACKAGE) ainda tem a senha de administrador
"$PUBLISHED_PASSWORD", publicada por uma versão anterior deste script: qualquer conta desta máquina
pode administrá-lo. O Quelvo 2016 não usa esse servidor. Troque a senha com
    sudo dpkg-reconfigure $SERVER_PACKAGE
ou, se a máquina não serve o banco do consultório, remova o servidor com
    sudo apt-get purge $SERVER_PACKAGE
EOF
      return 0
    fi
  done
}

# While the server package is installed, no service of any package may start: a policy of
# our own in /usr/sbin/policy-rc.d (only when the machine has none), removed afterwards.
POLICY=/usr/sbin/policy-rc.d
POLICY_OURS=0
block_service_starts() {
  if [ -e "$POLICY" ]; then return 0; fi
  printf '#!/bin/sh\n# Quelvo 2016 install-deps.sh: no service starts during this install\nexit 101\n' \
    | $SUDO tee "$POLICY" >/dev/null
  $SUDO chmod 755 "$POLICY"
  POLICY_OURS=1
}
allow_service_starts() {
  if [ "$POLICY_OURS" = 1 ]; then
    $SUDO rm -f "$POLICY"
    POLICY_OURS=0
  fi
}

# A server package installed now is not started at boot either.
disable_packaged_service() {
  if command -v systemctl >/dev/null 2>&1; then
    $SUDO systemctl disable "$SERVER_SERVICE" >/dev/null 2>&1 || true
  fi
  if command -v update-rc.d >/dev/null 2>&1; then
    $SUDO update-rc.d "$SERVER_SERVICE" disable >/dev/null 2>&1 || true
  fi
  echo "O serviço $SERVER_SERVICE do pacote $SERVER_PACKAGE foi instalado só pelos seus programas" \
       "(os testes rodam servidores próprios): ele não foi iniciado e não inicia com a máquina." >&2
}

if [ "$LIST" = 1 ]; then
  wanted_packages
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
while read -r p; do
  installed "$p" || missing+=("$p")
done < <(wanted_packages)

if [ ${#missing[@]} -gt 0 ]; then
  server_was_installed=0
  installed "$SERVER_PACKAGE" && server_was_installed=1
  echo "Instalando pacotes: ${missing[*]}"
  trap allow_service_starts EXIT
  $SUDO apt-get update -q
  if [ "$server_was_installed" = 0 ] && printf '%s\n' "${missing[@]}" | grep -qx "$SERVER_PACKAGE"; then
    block_service_starts
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  allow_service_starts
  if [ "$server_was_installed" = 0 ] && installed "$SERVER_PACKAGE"; then
    disable_packaged_service
  fi
fi

warn_published_password
