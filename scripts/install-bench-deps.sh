#!/bin/sh
# What the benchmarks need besides the build's packages: Google Benchmark, and the tools the
# report benchmark compares against (not needed to build, run or test the program).
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends libbenchmark-dev libreoffice-writer-nogui curl unzip
