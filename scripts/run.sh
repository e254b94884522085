#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is needed, builds, starts a local amarel-relay (store in ./.data/) and two
# Amarel windows, "Ada" and "Bo", paired with each other (profiles under ./.data/), side by
# side and ready to talk. Ctrl-C stops everything.
#   scripts/run.sh --headless   the same pair without windows: their output until both print
#                               "link: connected", commands through ./.data/a.in and b.in
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it says so and runs headless. A second run
# reuses the build and the pairing. AMAREL_PRESET (default release) or AMAREL_BUILD_DIR choose
# the build.
set -euo pipefail
cd "$(dirname "$0")/.."
me=run.sh
data="$PWD/.data"
source scripts/local-relay.sh

headless=false
for arg in "$@"; do
  case $arg in
    --headless) headless=true ;;
    *) echo "$me: unknown argument $arg (use --headless or nothing)" >&2; exit 2 ;;
  esac
done
if ! $headless && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "$me: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the pair headless"
  headless=true
fi

build_targets amarel amarel-relay
mkdir -p "$data"
chmod 700 "$data"

# The relay: its store kept between runs.
start_relay "$data"
echo "relay: $address"

# Each headless instance reads commands from a FIFO kept open here, so it never sees end of
# input.
start_instance() { # name, profile, extra arguments...
  local name=$1 profile=$2
  shift 2
  rm -f "$data/$name.in"
  mkfifo "$data/$name.in"
  fifos+=("$data/$name.in")
  "$amarel" --headless --profile "$profile" --server "$address" "$@" \
    <"$data/$name.in" > >(sed -u "s/^/[$name] /" | tee "$data/$name.log") 2>"$data/$name.err" &
  pids+=($!)
  exec {fd}>"$data/$name.in"
  eval "fd_$name=$fd"
}

profile_a="$data/profile-a"
profile_b="$data/profile-b"
code_file="$data/pairing-code"
if [ -f "$code_file" ] && [ -d "$profile_a" ] && [ -d "$profile_b" ]; then
  # Both profiles are still paired: they start paired and connect.
  start_instance a "$profile_a" --name Ada
  start_instance b "$profile_b" --name Bo
else
  rm -rf "$profile_a" "$profile_b" "$code_file"
  start_instance a "$profile_a" --name Ada --create
  wait_for "$data/a.log" '^\[a\] code: ' 10
  code=$(sed -n 's/^\[a\] code: //p' "$data/a.log" | head -n1)
  start_instance b "$profile_b" --name Bo --join "$code"
  echo "$code" >"$code_file"
fi
wait_for "$data/a.log" '^\[a\] link: connected' 30
wait_for "$data/b.log" '^\[b\] link: connected' 30

if $headless; then
  echo "$me: both instances are connected; commands: echo 'speaker off' > $data/a.in (or b.in). Ctrl-C stops everything."
  wait
  exit 0
fi

# The headless pair has made (or checked) the pairing and exchanged the names: end it and
# open both profiles in windows.
echo quit >&"$fd_a"
echo quit >&"$fd_b"
for pid in "${pids[@]:1}"; do wait "$pid" 2>/dev/null || true; done
pids=("${pids[0]}")
AMAREL_WINDOW_POSITION=0,0 "$amarel" --profile "$profile_a" --server "$address" \
  >"$data/a-window.log" 2>&1 &
pids+=($!)
AMAREL_WINDOW_POSITION=410,0 "$amarel" --profile "$profile_b" --server "$address" \
  >"$data/b-window.log" 2>&1 &
pids+=($!)
echo "$me: two windows, Ada (left) and Bo (right), paired through $address. Ctrl-C stops everything."
wait
