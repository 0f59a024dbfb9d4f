#!/usr/bin/env bash
# Fuzzes the catalogue readers with libFuzzer: the Manifest.mbdb reader and
# the Manifest.db archive decoder, each for the given number of seconds
# (default 60), starting from the kept inputs in backupreader/tests/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
command -v clang++ >/dev/null || apt-get install -y -qq clang libclang-rt-dev
mkdir -p build-fuzz
src=backupreader/src
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I"$src" -Ibackupreader/include)
base=("$src"/base/vel_track.cpp "$src"/base/veltool.cpp)
clang++ "${flags[@]}" backupreader/tests/fuzz/mbdb_fuzz.cpp "$src"/mbdb/mbdb.cpp "$src"/mbdb/catalogue_stream.cpp \
  "$src"/catalogue/catalogue.cpp "$src"/util/arena.cpp "${base[@]}" -lgcrypt -o build-fuzz/mbdb_fuzz
clang++ "${flags[@]}" backupreader/tests/fuzz/mbfile_fuzz.cpp "$src"/manifestdb/mbfile_archive.cpp \
  "$src"/plist/binary_plist.cpp -o build-fuzz/mbfile_fuzz
for target in mbdb mbfile; do
  mkdir -p "build-fuzz/corpus/$target"
  "build-fuzz/${target}_fuzz" -max_total_time="${1:-60}" "build-fuzz/corpus/$target" \
    "backupreader/tests/fuzz/corpus/$target"
done
