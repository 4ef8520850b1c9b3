#!/usr/bin/env bash
# Runs a command on an X server of its own with xcompmgr as compositing manager, so that
# windows with an alpha channel are drawn over what lies below them.
set -euo pipefail

display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done

xvfb=""
compositor=""
cleanup() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

xcompmgr >/dev/null 2>&1 &
compositor=$!
# The window it makes to own the screen's _NET_WM_CM_S0 selection.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"xcompmgr"' && break
  sleep 0.1
done

# The tests check that they run composited.
MIROVAN_TEST_COMPOSITED=1 "$@"
