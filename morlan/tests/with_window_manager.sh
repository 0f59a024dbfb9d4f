#!/usr/bin/env bash
# Runs a command on a virtual display of its own managed by openbox, which
# maximizes windows and holds them to their size hints as a desktop does.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  openbox --sm-disable 2>/dev/null &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  status=0
  "$@" || status=$?
  kill "$wm"
  exit "$status"' bash "$@"
