#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample backup and lists it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
home="$PWD/build/sample-home"
rm -rf "$home"
build/backupreader/tests/make_sample_backup "$home/Apple Computer/MobileSync/Backup"
XDG_CONFIG_HOME="$home" build/backupreader/backupreader-cli list
