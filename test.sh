#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server on loopback,
# runs every test and stops the server.
set -euo pipefail
cd "$(dirname "$0")"
ROOT="$(pwd)"
scripts/install-deps.sh
scripts/build.sh

export QUELVO_FB_PORT="${QUELVO_FB_PORT:-3051}"
"$ROOT/scripts/firebird-server.sh" start
trap '"$ROOT/scripts/firebird-server.sh" stop' EXIT

cd build
ctest --output-on-failure --timeout 900
