#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quelvo 2016 on the embedded
# database, in a working folder of its own (run/).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
mkdir -p run
cd run
exec ../build/bin/quelvo2016 "$@"
