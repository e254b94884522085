#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the window's screens in representative states to docs/screenshots/*.png, under a
# virtual display with the xcb platform (so shadows and effects draw as on a desktop).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${PRESET:-ci}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tst_screens
binary=build/$preset/tests/ui/tst_screens

out=$PWD/docs/screenshots
mkdir -p "$out"
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

XDG_RUNTIME_DIR=$runtime AMAREL_SHOTS_DIR=$out QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES='amarel.*.debug=false' ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x1000x24" "$binary" -input tests/ui/shots
ls "$out"
