#!/usr/bin/env bash
# Configures and builds into the folder given (build/ by default); after the
# folder, -D options go to CMake and "--target NAME..." limits what is built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
options=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) shift; targets+=(--target "$@"); break ;;
    *) options+=("$1"); shift ;;
  esac
done
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j2 "${targets[@]}"
