#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the user's own
# backups when there are any, else on sample backups written for the purpose.
# Without a display the program runs in a virtual one for a few seconds and a
# screenshot is saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
home="${XDG_CONFIG_HOME:-$HOME/.config}"
if [ -z "$(ls -A "$home/Apple Computer/MobileSync/Backup" 2>/dev/null)" ]; then
  home="$PWD/build/sample-home"
  rm -rf "$home"
  build/backupreader/tests/make_sample_backup "$home/Apple Computer/MobileSync/Backup"
fi
XDG_CONFIG_HOME="$home" build/backupreader/backupreader-cli list
if [ -n "${DISPLAY:-}" ]; then
  exec env XDG_CONFIG_HOME="$home" build/app/bin/morlan
fi
shot="$PWD/build/morlan-screenshot.png"
XDG_CONFIG_HOME="$home" xvfb-run -a -s "-screen 0 1280x800x24" bash -c \
  'build/app/bin/morlan & sleep 4; import -window root "$0"; kill $!' "$shot"
echo "No display here: the window ran in a virtual display; screenshot saved to $shot"
