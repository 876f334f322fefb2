#!/usr/bin/env bash
# Configures and builds the program, its tests and tools.
#   scripts/build.sh            RelWithDebInfo in build/ (with the benchmarks): what run.sh starts
#   scripts/build.sh sanitize   Debug with AddressSanitizer and UndefinedBehaviorSanitizer in
#                               build-sanitize/ (no benchmarks): what test.sh runs
# ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "") BUILD_DIR="${QUELVO_BUILD_DIR:-build}"
      OPTIONS=(-DCMAKE_BUILD_TYPE="${QUELVO_BUILD_TYPE:-RelWithDebInfo}" -DQUELVO_SANITIZE=OFF -DQUELVO_BENCHMARKS=ON) ;;
  sanitize) BUILD_DIR="${QUELVO_BUILD_DIR:-build-sanitize}"
      OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DQUELVO_SANITIZE=ON -DQUELVO_BENCHMARKS=OFF) ;;
  *) echo "uso: $0 [sanitize]" >&2; exit 2 ;;
esac

if command -v ccache >/dev/null 2>&1; then
  OPTIONS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so another checkout of the same sources hits the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
  # Debug builds would otherwise hash the build folder's absolute path and miss.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi

cmake -S . -B "$BUILD_DIR" "${OPTIONS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
