#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then runs the library
# tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j2)
scripts/build.sh build-sanitize -DBR_SANITIZE=ON
(cd build-sanitize && ctest --output-on-failure -j2 -L library)
