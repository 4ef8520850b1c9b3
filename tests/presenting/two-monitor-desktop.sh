#!/usr/bin/env bash
# Runs a command on a desktop of its own: an X server with two 1280×800 monitors side by
# side, openbox as window manager and a private D-Bus session bus. Xvfb's screens all sit
# at 0,0, so the X server is Xorg with its dummy driver, whose second output is turned on.
set -euo pipefail

work=$(mktemp -d)
cat >"$work/xorg.conf" <<'EOF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2560 800
  EndSubSection
EndSection
EOF

display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done

xorg=""
openbox=""
cleanup() {
  [ -n "$openbox" ] && kill "$openbox" 2>/dev/null || true
  [ -n "$xorg" ] && kill "$xorg" 2>/dev/null && wait "$xorg" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

/usr/lib/xorg/Xorg ":$display" -noreset -nolisten tcp -config "$work/xorg.conf" -configdir "$work" \
  -logfile "$work/Xorg.log" >"$work/Xorg.out" 2>&1 &
xorg=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xrandr --query >/dev/null 2>&1 && break
  sleep 0.1
done
xrandr --addmode DUMMY1 1280x800
xrandr --output DUMMY0 --mode 1280x800 --pos 0x0 --primary --output DUMMY1 --mode 1280x800 --right-of DUMMY0

openbox --sm-disable >"$work/openbox.out" 2>&1 &
openbox=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done

dbus-run-session -- "$@"
