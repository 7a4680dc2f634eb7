#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are installed (or the ones
# named on the command line). As root it installs what is missing; otherwise it prints
# the line to run.
#   usage: tools/ensure-packages.sh [PACKAGE...]
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libpulse-dev
  libgtest-dev libbenchmark-dev libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils fonts-liberation fonts-dejavu-core pulseaudio openbox xdg-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi xdotool
)
if [ $# -gt 0 ]; then
  PACKAGES=("$@")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  $line
else
  echo "Missing packages. Please run:" >&2
  echo "  sudo $line" >&2
  exit 1
fi
