#!/usr/bin/env bash
# Builds a release of Quelvo 2016 that an office installs without a compiler:
#
#   release/quelvo2016_<version>_<arch>.deb     the Debian package: the program, BackupRestore, EnviarLembretes,
#                                               the default anydac.ini (/etc/quelvo2016), the texts,
#                                               the manual, the icon and the menu entries
#   release/download/quelvo2016.zip             what "Atualizar Versão" downloads: the .deb and
#                                               the installer Setup-quelvo2016-servidor.exe
#   release/download/ProductVersion.txt         the version file of the version server
#   release/download/quelvo2016.zip.sig         the signature (scripts/sign-release.sh), when a
#                                               key is given
#
# The contents of release/download/ go to the "/download/" folder of the version server.
#
# Usage: scripts/make-release.sh [--key PRIVATE_KEY] [--out FOLDER] [--build-dir FOLDER] [--no-build] [--fast]
#   --key        signs the update with this private key (or $QUELVO_RELEASE_KEY); it must
#                live outside this repository. Without a key nothing is signed, and the
#                program refuses the update.
#   --build-dir  the build folder (default build-release/, a Release build made here)
#   --no-build   packs what --build-dir already holds
#   --fast       compresses the .deb quickly (gzip) instead of small (xz): for trying it out
set -euo pipefail
export LC_ALL=C
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

KEY="${QUELVO_RELEASE_KEY:-}"
OUT="$ROOT/release"
BUILD_DIR="$ROOT/build-release"
BUILD=1
COMPRESSION=(-Zxz)
while [ $# -gt 0 ]; do
  case "$1" in
    --key) KEY="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    --build-dir) BUILD_DIR="$2"; shift 2 ;;
    --no-build) BUILD=0; shift ;;
    --fast) COMPRESSION=(-Zgzip -z1); shift ;;
    *) echo "uso: $0 [--key CHAVE] [--out PASTA] [--build-dir PASTA] [--no-build] [--fast]" >&2; exit 2 ;;
  esac
done

die() { echo "make-release: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps cmake /usr/bin/python3; do
  command -v "$tool" >/dev/null || die "falta a ferramenta $tool (scripts/install-deps.sh)"
done

PACKAGE=quelvo2016
VERSION="$(sed -n 's/^project(Quelvo2016 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
RELEASE="$(sed -n 's|.*QStringLiteral("\([0-9.]*\)"), *// ProductVersion.*|\1|p' src/core/productinfo.cpp)"
[ -n "$VERSION" ] && [ -n "$RELEASE" ] || die "versão não encontrada em CMakeLists.txt / productinfo.cpp"
ARCH="$(dpkg --print-architecture)"

if [ "$BUILD" = 1 ]; then
  OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DQUELVO_SANITIZE=OFF -DQUELVO_BENCHMARKS=OFF)
  command -v ccache >/dev/null && OPTIONS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$BUILD_DIR" "${OPTIONS[@]}" >/dev/null
  cmake --build "$BUILD_DIR" --target quelvo2016 BackupRestore EnviarLembretes -j"$(nproc)"
fi
[ -x "$BUILD_DIR/bin/quelvo2016" ] && [ -x "$BUILD_DIR/bin/BackupRestore" ] && [ -x "$BUILD_DIR/bin/EnviarLembretes" ] \
  || die "programa não compilado em $BUILD_DIR"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
STAGE="$WORK/debian/$PACKAGE"   # the layout dpkg-shlibdeps expects
umask 022
DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix /usr --strip >/dev/null
mkdir -p "$STAGE/usr/share/applications"
install -m 644 resources/desktop/quelvo2016-backuprestore.desktop "$STAGE/usr/share/applications/"

# The connection file is the office's configuration: kept in /etc across updates,
# found beside the executable through a link.
mkdir -p "$STAGE/etc/quelvo2016"
mv "$STAGE/usr/lib/quelvo2016/anydac.ini" "$STAGE/etc/quelvo2016/anydac.ini"
ln -s /etc/quelvo2016/anydac.ini "$STAGE/usr/lib/quelvo2016/anydac.ini"
chmod 644 "$STAGE"/usr/lib/quelvo2016/*.rtf "$STAGE"/usr/lib/quelvo2016/*.pdf "$STAGE/etc/quelvo2016/anydac.ini"

DOC="$STAGE/usr/share/doc/$PACKAGE"
mkdir -p "$DOC"
cat > "$DOC/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quelvo 2016

Files: *
Copyright: Quelvo
License: proprietary
 Quelvo 2016 is licensed to the office that installs it.

Files: usr/share/icons/hicolor/scalable/apps/quelvo2016.svg
Copyright: 2014 Uri Herrera and the Breeze icon authors
License: LGPL-3+
 On Debian systems the full text of the GNU Lesser General Public License
 version 3 is in /usr/share/common-licenses/LGPL-3.
COPYRIGHT
printf '%s (%s) stable; urgency=medium\n\n  * Quelvo 2016 %s (release %s).\n\n -- Quelvo <suporte@quelvo.com.br>  %s\n' \
  "$PACKAGE" "$VERSION" "$VERSION" "$RELEASE" "$(date -R -d "@$(git log -1 --format=%ct 2>/dev/null || date +%s)")" \
  | gzip -9n > "$DOC/changelog.gz"
chmod 644 "$DOC/copyright" "$DOC/changelog.gz"

# Runtime dependencies: the libraries the executables link, then what they load
# at run time (the embedded database engine, the window system plug-ins, the
# Portuguese texts of the toolkit) and what the installer of an update uses.
mkdir -p "$WORK/debian" "$STAGE/DEBIAN"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$PACKAGE" "$PACKAGE" > "$WORK/debian/control"
if ! (cd "$WORK" && dpkg-shlibdeps -O --ignore-missing-info -e"$STAGE/usr/lib/quelvo2016/quelvo2016" \
        -e"$STAGE/usr/lib/quelvo2016/BackupRestore" -e"$STAGE/usr/lib/quelvo2016/EnviarLembretes" > "$WORK/shlibdeps.out" 2> "$WORK/shlibdeps.log"); then
  cat "$WORK/shlibdeps.log" >&2
  die "dpkg-shlibdeps não encontrou as bibliotecas"
fi
SHLIBS="$(sed -n 's/^shlibs:Depends=//p' "$WORK/shlibdeps.out")"
DEPENDS="$SHLIBS, firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n, libqt6svg6, pkexec"
# Nothing to build with and no database server: an office workstation needs neither.
for dependency in ${DEPENDS//,/ }; do
  case "$dependency" in
    *-dev|firebird3.0-server|firebird3.0-utils|g++*|gcc|gcc-[0-9]*|cpp|cmake|make) die "dependência indevida: $dependency" ;;
  esac
done
INSTALLED_SIZE="$(du -sk --exclude=DEBIAN "$STAGE" | cut -f1)"
cat > "$STAGE/DEBIAN/control" <<CONTROL
Package: $PACKAGE
Version: $VERSION
Architecture: $ARCH
Maintainer: Quelvo <suporte@quelvo.com.br>
Installed-Size: $INSTALLED_SIZE
Depends: $DEPENDS
Recommends: zenity
Section: misc
Priority: optional
Homepage: https://www.quelvo.com.br
Description: management of a medical or dental office
 Quelvo 2016 keeps the office's patients, professionals and insurance plans,
 books the day agenda, follows each consultation and issues prescriptions,
 certificates, exam requests and receipts, and e-mails the documents.
 .
 The database is Firebird 3, embedded on one workstation or on a server
 shared by several. BackupRestore backs up and restores it.
CONTROL
echo "/etc/quelvo2016/anydac.ini" > "$STAGE/DEBIAN/conffiles"
chmod 644 "$STAGE/DEBIAN/control" "$STAGE/DEBIAN/conffiles"

mkdir -p "$OUT/download"
DEB="$OUT/${PACKAGE}_${VERSION}_${ARCH}.deb"
dpkg-deb --root-owner-group "${COMPRESSION[@]}" --build "$STAGE" "$DEB" >/dev/null

# The installer the update starts: installs the .deb beside it through the
# system's privilege prompt, and says so.
INSTALLER="$WORK/Setup-quelvo2016-servidor.exe"
cat > "$INSTALLER" <<'SETUP'
#!/bin/sh
# Installs the Quelvo 2016 package that came with this script.
folder="$(cd "$(dirname "$0")" && pwd)"
package="$(ls "$folder"/quelvo2016_*.deb 2>/dev/null | head -n 1)"
say() {
  if command -v zenity >/dev/null 2>&1 && [ -n "$DISPLAY$WAYLAND_DISPLAY" ]; then
    zenity --"$1" --title="Quelvo 2016" --text="$2" 2>/dev/null || true
  elif command -v notify-send >/dev/null 2>&1; then
    notify-send "Quelvo 2016" "$2" || true
  else
    echo "$2"
  fi
}
if [ -z "$package" ]; then
  say error "O pacote de instalação do Quelvo 2016 não foi encontrado em $folder."
  exit 1
fi
say info "A nova versão do Quelvo 2016 será instalada.\nO sistema vai pedir a senha de um administrador."
if [ "$(id -u)" -eq 0 ]; then
  run=""
else
  run="pkexec"
fi
if $run env DEBIAN_FRONTEND=noninteractive apt-get install -y "$package"; then
  say info "A nova versão do Quelvo 2016 foi instalada.\nAbra o programa novamente."
else
  say error "A nova versão do Quelvo 2016 não foi instalada.\nO programa continua na versão anterior."
  exit 1
fi
SETUP
chmod 755 "$INSTALLER"

# Stored, not compressed: the .deb is compressed already, and the unpacked size
# stays below the package's own signed size, as the program demands.
ZIP="$OUT/download/$PACKAGE.zip"
rm -f "$ZIP" "$ZIP.sig"
/usr/bin/python3 - "$ZIP" "$DEB" "$INSTALLER" <<'PY'
import os, sys, zipfile
out, deb, installer = sys.argv[1:4]
with zipfile.ZipFile(out + ".tmp", "w", zipfile.ZIP_STORED) as z:
    for path, mode in ((deb, 0o100644), (installer, 0o100755)):
        info = zipfile.ZipInfo.from_file(path, os.path.basename(path))
        info.external_attr = mode << 16
        info.create_system = 3
        with open(path, "rb") as f:
            z.writestr(info, f.read(), zipfile.ZIP_STORED)
os.replace(out + ".tmp", out)
PY
printf '[%s]\r\nVersion=%s\r\nRelease=%s\r\n' "$PACKAGE" "$VERSION" "$RELEASE" > "$OUT/download/ProductVersion.txt"

if [ -n "$KEY" ]; then
  scripts/sign-release.sh "$ZIP" "$RELEASE" "$KEY"
else
  echo "Aviso: sem chave (--key): o pacote não foi assinado e o programa não o instalará." >&2
fi
echo "Pacote Debian: $DEB"
echo "Atualização:   $OUT/download/"
