#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests in a
# virtual display); then runs the library tests again under AddressSanitizer
# and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
(cd build && xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j2)
scripts/build.sh build-sanitize -DBR_SANITIZE=ON --target backupreader_tests service_tests
(cd build-sanitize && LSAN_OPTIONS="suppressions=$PWD/../backupreader/tests/lsan.supp" \
  ctest --output-on-failure -j2 -L library)
