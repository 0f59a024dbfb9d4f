#!/usr/bin/env bash
# Fuzzes the catalogue reader with libFuzzer for the given number of seconds
# (default 60), starting from the regression inputs in backupreader/tests/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
command -v clang++ >/dev/null || apt-get install -y -qq clang libclang-rt-dev
mkdir -p build-fuzz
src=backupreader/src
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I"$src" -Ibackupreader/include \
  backupreader/tests/fuzz/mbdb_fuzz.cpp "$src"/mbdb/mbdb.cpp "$src"/mbdb/catalogue_stream.cpp \
  "$src"/base/vel_track.cpp "$src"/base/veltool.cpp -lgcrypt -o build-fuzz/mbdb_fuzz
mkdir -p build-fuzz/corpus
build-fuzz/mbdb_fuzz -max_total_time="${1:-60}" build-fuzz/corpus backupreader/tests/fuzz/corpus
