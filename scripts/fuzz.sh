#!/usr/bin/env bash
# Fuzzes the readers of untrusted bytes with libFuzzer, each target for the
# given number of seconds (default 60), starting from the kept inputs in
# backupreader/tests/fuzz/corpus/<target>; name targets to run only those.
# Targets: mbdb (Manifest.mbdb), mbfile (a Manifest.db row's archive),
# plist (Info/Manifest/Status/History.plist), typedstream (attributedBody),
# keybag (Manifest.plist's BackupKeyBag), decrypt (a stored file and its key),
# sqlite (a database file and its -wal, carved for deleted rows).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
command -v clang++ >/dev/null || apt-get install -y -qq clang libclang-rt-dev
seconds="${1:-60}"
shift || true
targets=("${@:-mbdb mbfile plist typedstream keybag decrypt sqlite}")
read -r -a targets <<<"${targets[*]}"
out=build-fuzz
mkdir -p "$out/obj"
flags=(-std=c++17 -g -O1 -fsanitize=address,undefined -Ibackupreader/src -Ibackupreader/include -Ibackupreader/tests
  $(pkg-config --cflags libplist-2.0))
# The library once, as an archive: each target links only what it reaches.
newest_header=$(find backupreader/src backupreader/include -name '*.h' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2)
running=0
while read -r source; do
  object="$out/obj/$(echo "$source" | tr / _).o"
  [ "$object" -nt "$source" ] && [ "$object" -nt "$newest_header" ] && continue
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object" &
  (( ++running % 2 == 0 )) && wait
done < <(find backupreader/src -name '*.cpp' ! -path '*/cli/*' \
  ! -name service.cpp)
wait
rm -f "$out/libcore.a"
ar rcs "$out/libcore.a" "$out"/obj/*.o
declare -A body=([mbdb]=ReadCatalogue [mbfile]=DecodeArchive [plist]=ReadPlists [typedstream]=DecodeTypedstream
  [keybag]=ReadKeyBag [decrypt]=DecryptStoredFile [sqlite]=CarveDatabase)
for target in "${targets[@]}"; do
  clang++ "${flags[@]}" -fsanitize=fuzzer -DFUZZ_BODY="${body[$target]}" backupreader/tests/fuzz/fuzz_main.cpp \
    backupreader/tests/fuzz/fuzz_bodies.cpp backupreader/tests/support/plist_json.cpp "$out/libcore.a" $(pkg-config --libs libplist-2.0 sqlite3 libgcrypt zlib) \
    -o "$out/${target}_fuzz"
  mkdir -p "$out/corpus/$target" "backupreader/tests/fuzz/corpus/$target" "$out/crashes/$target"
  # Above 128 KiB a catalogue is read past its first buffer: long inputs from the start.
  "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=262144 -len_control=0 \
    -artifact_prefix="$out/crashes/$target/" \
    "$out/corpus/$target" "backupreader/tests/fuzz/corpus/$target"
done
