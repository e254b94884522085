#!/usr/bin/env bash
# Installs what is needed, builds, starts a local amarel-relay (store in ./.data/) and two
# headless Amarel instances paired with each other in profiles under ./.data/, shows their
# output until both print "link: connected", then keeps everything running until Ctrl-C.
# A second run reuses the build and the pairing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
data="$root/.data"
preset=${AMAREL_PRESET:-release}
build="$root/build/$preset"

scripts/setup-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build "$build" --target amarel amarel-relay -- -j"${AMAREL_JOBS:-2}"

amarel="$build/ui/amarel"
relay_bin="$build/server/amarel-relay"
mkdir -p "$data"
chmod 700 "$data"

pids=()
stop() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "$data/a.in" "$data/b.in"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The relay: a free port on loopback, its store kept between runs.
"$relay_bin" --host 127.0.0.1 --port 0 --db "$data/relay.sqlite" >"$data/relay.log" 2>&1 &
pids+=($!)
address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^amarel-relay: listening on //p' "$data/relay.log")
  [ -n "$address" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$data/relay.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$address" ] || { echo "run.sh: the relay did not start" >&2; exit 1; }
echo "relay: $address"

# Each instance reads commands from a FIFO kept open here, so it never sees end of input.
start_instance() { # name, profile, extra arguments...
  local name=$1 profile=$2
  shift 2
  rm -f "$data/$name.in"
  mkfifo "$data/$name.in"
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
  code=""
  for _ in $(seq 1 100); do
    code=$(sed -n 's/^\[a\] code: //p' "$data/a.log" | head -n1)
    [ -n "$code" ] && break
    sleep 0.1
  done
  [ -n "$code" ] || { echo "run.sh: the first instance printed no code" >&2; cat "$data/a.err" >&2; exit 1; }
  start_instance b "$profile_b" --name Bo --join "$code"
  echo "$code" >"$code_file"
fi

for _ in $(seq 1 300); do
  if grep -q '^\[a\] link: connected' "$data/a.log" 2>/dev/null &&
     grep -q '^\[b\] link: connected' "$data/b.log" 2>/dev/null; then
    echo "run.sh: both instances are connected; commands: echo 'speaker off' > $data/a.in (or b.in). Ctrl-C stops everything."
    wait
    exit 0
  fi
  sleep 0.1
done
echo "run.sh: the instances did not both connect within 30 s" >&2
exit 1
