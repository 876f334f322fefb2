#!/bin/sh
# Tools the report benchmark compares against (not needed to build or test).
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends libreoffice-writer-nogui curl unzip
