#!/usr/bin/env bash
# Installs what is needed, builds, starts a local amarel-relay (store in ./.data/) and two
# headless Amarel instances paired with each other in profiles under ./.data/, shows their
# output until both print "link: connected", then keeps everything running until Ctrl-C.
# A second run reuses the build and the pairing. AMAREL_PRESET (default release) or
# AMAREL_BUILD_DIR choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
me=run.sh
data="$PWD/.data"
source scripts/local-relay.sh

build_targets amarel amarel-relay
mkdir -p "$data"
chmod 700 "$data"

# The relay: its store kept between runs.
start_relay "$data"
echo "relay: $address"

# Each instance reads commands from a FIFO kept open here, so it never sees end of input.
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
echo "run.sh: both instances are connected; commands: echo 'speaker off' > $data/a.in (or b.in). Ctrl-C stops everything."
wait
