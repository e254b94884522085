#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the PNG sizes of the app icon from its SVG (Debian: librsvg2-bin). Run after
# changing the SVG and commit the results.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" org.amarel.Amarel.svg -o "${size}x${size}/org.amarel.Amarel.png"
done
