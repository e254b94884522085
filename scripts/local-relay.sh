# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the sourcing script
# Sourced by run.sh and demo-talk.sh from the repository root, after `me` (the name their
# messages start with) is set: builds what they start, starts a local amarel-relay, and stops
# every process started (and removes every FIFO made) when the script ends.

pids=()
fifos=()
stop() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "${fifos[@]}"
}
trap stop EXIT
trap 'exit 130' INT TERM

# build_targets TARGET...: installs what is missing, configures the build of AMAREL_PRESET
# (default release; AMAREL_BUILD_DIR to put it elsewhere) when needed and builds the targets.
# Sets build, amarel and relay_bin.
build_targets() {
  local preset=${AMAREL_PRESET:-release}
  build=${AMAREL_BUILD_DIR:-"$PWD/build/$preset"}
  scripts/setup-deps.sh
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset "$preset" -B "$build" >/dev/null
  fi
  cmake --build "$build" --target "$@" -- -j"${AMAREL_JOBS:-2}"
  amarel="$build/ui/amarel"
  relay_bin="$build/server/amarel-relay"
}

# start_relay DIR: amarel-relay on a free port on loopback, its store and log in DIR.
# Sets address (the ws:// URL it listens on).
start_relay() {
  "$relay_bin" --host 127.0.0.1 --port 0 --db "$1/relay.sqlite" >"$1/relay.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  address=""
  for _ in $(seq 1 100); do
    address=$(sed -n 's/^amarel-relay: listening on //p' "$1/relay.log")
    [ -n "$address" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$me: the relay did not start" >&2
  cat "$1/relay.log" >&2
  exit 1
}

# wait_for FILE PATTERN SECONDS: until a line of FILE matches PATTERN (grep); otherwise says
# so, shows FILE and the instance's errors beside it (NAME.err for NAME.log) and exits.
wait_for() {
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$me: no \"$2\" in $1 after $3 s" >&2
  cat "$1" >&2 || true
  cat "${1%.log}.err" >&2 2>/dev/null || true
  exit 1
}
