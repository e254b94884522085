#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian 12 packages that building, running and testing Amarel need.
# Quick when everything is already there: apt is only called for missing packages.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-websockets-dev qt6-multimedia-dev
  qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtmultimedia qml6-module-qt5compat-graphicaleffects
  fonts-material-design-icons-iconfont fonts-noto-color-emoji fonts-dejavu-core
  libopus-dev libspeexdsp-dev libwebrtc-audio-processing-dev libpulse-dev
  libsoundtouch-dev
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring
  libsodium-dev libsqlite3-dev libsystemd-dev libssl-dev openssl libboost-dev
  postgresql libpq-dev haproxy
  xvfb xauth pulseaudio pulseaudio-utils dbus dbus-x11
  at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 xdotool
  libbenchmark-dev
  desktop-file-utils appstream systemd python3
  file dpkg-dev
  clang-format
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
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
