#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the window's screens in representative states to docs/screenshots/*.png, under a
# virtual display with the xcb platform (so shadows and effects draw as on a desktop).
# With locales (scripts/screenshots.sh de_DE ar_EG) it renders every screen in each of them
# instead and keeps the main screen, talk, notes and settings as <screen>-<language>.png.
# The run fails when a text does not fit its control.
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

shoot() { # <directory> [locale]
  XDG_RUNTIME_DIR=$runtime AMAREL_SHOTS_DIR=$1 AMAREL_SHOTS_LOCALE=${2:-} QT_QPA_PLATFORM=xcb \
    QT_LOGGING_RULES='amarel.*.debug=false' ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 1280x1000x24" "$binary" -input tests/ui/shots
}

if [ $# -eq 0 ]; then
  shoot "$out"
  ls "$out"
  exit 0
fi
status=0
for locale in "$@"; do
  language=${locale%%_*}
  dir=$runtime/$locale
  mkdir -p "$dir"
  shoot "$dir" "$locale" || status=1
  for pair in main-connected:main walkie-partner-talking:talk notes:notes settings:settings; do
    [ -f "$dir/${pair%%:*}.png" ] && cp "$dir/${pair%%:*}.png" "$out/${pair##*:}-$language.png"
  done
done
ls "$out"
exit $status
