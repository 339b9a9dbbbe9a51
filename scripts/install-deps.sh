#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache mold
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libboost-json1.81-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev zlib1g-dev
  libyaml-cpp-dev libcpp-httplib-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
  libegl-mesa0 libgl1-mesa-dri
  # The window play-through: a virtual display, real input events, and ImageMagick's import,
  # which reads back what the window shows.
  xvfb xdotool imagemagick
  python3  # scripts/bench-check.sh reads the benchmarks' JSON with it
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
