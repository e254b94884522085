#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The talk screen's figures (press-to-transmit, frame time while talking, idle) on the release
# build, under Xvfb with the software renderer. Usage: bench/window/bench_talk.sh [BUILD_DIR]
# (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
bench="$build/bench/window/talk_bench"
[ -x "$bench" ] || {
  echo "bench_talk: build talk_bench in $build first" >&2
  exit 2
}
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='amarel.*.debug=false' \
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1000x24" "$bench"
