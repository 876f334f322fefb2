#!/usr/bin/env bash
# Signs a release: writes "<package>.sig" beside the package, an Ed25519 signature
# over the product name, the release, the package's size and its SHA-256.
#
#   scripts/sign-release.sh --new-key FOLDER
#       makes a new key pair in FOLDER (outside this repository, readable only by
#       you) and prints the public key to build into src/update/releasekeys.cpp
#   scripts/sign-release.sh PACKAGE RELEASE [KEY]
#       signs PACKAGE (quelvo2016.zip) as release RELEASE ("4.1") with the private
#       key KEY (default: $QUELVO_RELEASE_KEY)
#
# The private key never enters the repository: a key file inside the checkout is refused.
set -euo pipefail
export LC_ALL=C

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PRODUCT=quelvo2016

die() { echo "sign-release: $*" >&2; exit 1; }

inside_checkout() {
  local path
  path="$(realpath -m "$1")"
  [[ "$path" == "$ROOT" || "$path" == "$ROOT"/* ]]
}

public_key_hex() {
  # The raw key is the last 32 bytes of the DER public key.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n'
}

if [ "${1:-}" = "--new-key" ]; then
  [ $# -eq 2 ] || die "uso: $0 --new-key PASTA"
  inside_checkout "$2" && die "a chave privada não pode ficar dentro do repositório: $2"
  mkdir -p "$2"
  chmod 700 "$2"
  key="$2/quelvo2016-release.pem"
  [ -e "$key" ] && die "já existe: $key"
  (umask 077; openssl genpkey -algorithm ed25519 -out "$key")
  echo "Chave privada: $key"
  echo "Chave pública (para src/update/releasekeys.cpp): $(public_key_hex "$key")"
  exit 0
fi

[ $# -ge 2 ] && [ $# -le 3 ] || die "uso: $0 PACOTE VERSAO [CHAVE] | $0 --new-key PASTA"
package="$1"
release="$2"
key="${3:-${QUELVO_RELEASE_KEY:-}}"
[ -f "$package" ] || die "pacote não encontrado: $package"
[ -n "$key" ] || die "informe a chave privada (terceiro argumento ou QUELVO_RELEASE_KEY)"
[ -f "$key" ] || die "chave não encontrada: $key"
inside_checkout "$key" && die "a chave privada não pode ficar dentro do repositório: $key"
[[ "$release" =~ ^[0-9]{1,9}(\.[0-9]{1,9}){0,7}$ ]] && [ ${#release} -le 32 ] \
  || die "versão inválida: $release"

size="$(stat -c %s "$package")"
sha="$(sha256sum "$package" | cut -d' ' -f1)"
message="$(mktemp)"
trap 'rm -f "$message"' EXIT
printf '%s\nRelease=%s\nSize=%s\nSHA256=%s\n' "$PRODUCT" "$release" "$size" "$sha" > "$message"
signature="$(openssl pkeyutl -sign -inkey "$key" -rawin -in "$message" | base64 -w0)"

out="$package.sig"
printf '[%s]\nRelease=%s\nSize=%s\nSHA256=%s\nSignature=%s\n' "$PRODUCT" "$release" "$size" "$sha" "$signature" > "$out.tmp"
mv "$out.tmp" "$out"
echo "Assinatura: $out (chave $(public_key_hex "$key"))"
