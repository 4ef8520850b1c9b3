#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Mirovan needs.
# Idempotent: packages already present are skipped, so a second run costs a few seconds.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqt6opengl6-dev
  gstreamer1.0-plugins-good
  libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  ffmpeg
  libtesseract-dev tesseract-ocr-eng libicu-dev
  libopencv-dev libopencv-contrib-dev python3-onnx
  libcurl4-openssl-dev openssl python3
  libpocketsphinx-dev pocketsphinx-en-us espeak-ng
  libsoundtouch-dev pulseaudio pulseaudio-utils libpulse-dev
  nlohmann-json3-dev libsimdjson-dev libfmt-dev libasio-dev libsecret-1-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev liblz4-dev zlib1g-dev
  clang libclang-rt-14-dev clang-format
  adb mksh
  xvfb xauth xdotool
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-utils openbox xcompmgr iproute2
  libxcb1-dev libxcb-xkb-dev libxcb-shape0-dev libxcb-xtest0-dev
  dbus-daemon
  desktop-file-utils
  fonts-wqy-microhei
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js runs the agent-server tests' real protocol client; a machine may already carry
# its own Node build, whose npm conflicts with Debian's, so only add Debian's when absent.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ONNX Runtime comes from the npm registry (Debian has none); npm is there by now.
bash "$(dirname "$0")/install-onnxruntime.sh"
