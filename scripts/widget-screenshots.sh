#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the widget's screenshots (card states, tray icon variants) into docs/screenshots/,
# drawn by the real X server code path under Xvfb. Needs a built build/ci tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test_binary=${1:-$root/build/ci/tests/widget/tst_card}
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
mkdir -p "$root/docs/screenshots"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb AMAREL_SCREENSHOT_DIR="$root/docs/screenshots" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary"
ls "$root"/docs/screenshots/widget-*.png
