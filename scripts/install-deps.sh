#!/usr/bin/env bash
# Installs, without questions, every Debian package the build, the program and the tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n qt6-svg-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libcurl4-openssl-dev libzip-dev libxlsxwriter-dev libsodium-dev
  python3-aiosmtpd openssl poppler-utils
  libbenchmark-dev
  xvfb xauth imagemagick fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Instalando pacotes: ${missing[*]}"
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password plumtrove" | $SUDO debconf-set-selections
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
