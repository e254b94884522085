#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages `amarel` and `amarel-relay` (CPack DEB, dependencies from
# dpkg-shlibdeps) from an optimised build in build/package; prints where they are.
# Install both on Debian 12 with: apt install ./amarel_*.deb ./amarel-relay_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package
# CPack's DEB generator needs `file`; without it it fails late with "Problem compressing".
for tool in dpkg-shlibdeps dpkg-deb cpack file; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool is missing (scripts/setup-deps.sh)" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DAMAREL_BUILD_TESTS=OFF -DAMAREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
for deb in "$build"/*.deb; do
  echo "$deb ($(du -h "$deb" | cut -f1))"
  dpkg-deb --field "$deb" Package Version Depends | sed 's/^/  /'
done
