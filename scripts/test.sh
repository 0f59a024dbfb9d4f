#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests in a
# virtual display); then runs the library tests again on the 3rd of this month
# (a day that "%2d" would pad with a space), and under AddressSanitizer and
# UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
(cd build && xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j2)
(cd build && NO_FAKE_STAT=1 DONT_FAKE_MONOTONIC=1 faketime -f "@$(date +%Y-%m-03) 12:00:00" \
  ctest --output-on-failure -j2 -L library)
scripts/build.sh build-sanitize -DBR_SANITIZE=ON --target backupreader_tests service_tests
(cd build-sanitize && LSAN_OPTIONS="suppressions=$PWD/../backupreader/tests/lsan.supp" \
  ctest --output-on-failure -j2 -L library)
