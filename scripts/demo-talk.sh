#!/usr/bin/env bash
# The talk demo without sound hardware: a local amarel-relay and two headless Amarel instances
# whose sound hardware is made of files. Ada's microphone plays a recorded voice (espeak-ng's
# when it is installed, otherwise a synthetic one), Ada holds the talk button for a few
# seconds, and Bo's speaker file must then hold that voice: the script compares the two files
# (energy and cross-correlation) and exits 0 only when it does.
#   scripts/demo-talk.sh [SECONDS_OF_TALK]      (default 4; files are kept in ./.demo/)
# AMAREL_PRESET (default release) or AMAREL_BUILD_DIR choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
talk=${1:-4}
preset=${AMAREL_PRESET:-release}
build=${AMAREL_BUILD_DIR:-"$root/build/$preset"}
work="$root/.demo"

scripts/setup-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build "$build" --target amarel amarel-relay demo_wav -- -j"${AMAREL_JOBS:-2}"
amarel="$build/ui/amarel"
relay_bin="$build/server/amarel-relay"
demo_wav="$build/bench/latency/demo_wav"

rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"

pids=()
stop() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT
trap 'exit 130' INT TERM

# The voice: long enough to cover start-up, pairing and the talk.
said="$work/said.wav"
if command -v espeak-ng >/dev/null 2>&1; then
  text="Hello Bo, this is Ada, talking to you through our own little relay on this machine.
There is no sound card here, so my microphone is a file and your speaker is another one.
If you can read this back from your file, the frames went out every sixty milliseconds,
crossed the relay, waited a moment in your jitter buffer and came out again as my voice.
Let me count a few numbers for the check: one, two, three, four, five, six, seven, eight.
The weather was grey this morning, but the bakery on the corner had fresh bread again,
and the tram was late as usual. Tell me when you are back, and we can talk properly."
  espeak-ng -s 150 -w "$said" "$text"
  echo "voice: espeak-ng"
else
  "$demo_wav" speech "$said" 60
  echo "voice: synthetic (install espeak-ng for a spoken one)"
fi

"$relay_bin" --host 127.0.0.1 --port 0 --db "$work/relay.sqlite" >"$work/relay.log" 2>&1 &
pids+=($!)
address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^amarel-relay: listening on //p' "$work/relay.log")
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { echo "demo-talk: the relay did not start" >&2; exit 1; }

# No session bus and no sound server: the instances use only their files.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus PULSE_SERVER=unix:/nonexistent/pulse
start_instance() { # name, extra arguments...
  local name=$1
  shift
  mkfifo "$work/$name.in"
  "$amarel" --headless --profile "$work/profile-$name" --server "$address" "$@" \
    <"$work/$name.in" >"$work/$name.log" 2>"$work/$name.err" &
  pids+=($!)
  exec {fd}>"$work/$name.in"
  eval "fd_$name=$fd"
}
wait_for() { # file, line pattern, seconds
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "demo-talk: no \"$2\" in $1 after $3 s" >&2
  cat "$1" >&2
  exit 1
}

start_instance a --name Ada --create --mic-file "$said" --speaker-file "$work/ada-heard.wav"
wait_for "$work/a.log" '^code: ' 20
code=$(sed -n 's/^code: //p' "$work/a.log" | head -n1)
start_instance b --name Bo --join "$code" --speaker-file "$work/bo-heard.wav"
wait_for "$work/a.log" '^link: connected' 20
wait_for "$work/b.log" '^link: connected' 20
echo "paired with code $code; Ada talks for $talk s"

echo press >&"$fd_a"
wait_for "$work/b.log" '^partner-talking: true' 20
sleep "$talk"
echo release >&"$fd_a"
wait_for "$work/b.log" '^partner-talking: false' 20
# What is still queued plays out, and the speaker file is flushed once a second.
sleep 2
echo quit >&"$fd_b"
echo quit >&"$fd_a"
for _ in $(seq 1 100); do
  kill -0 "${pids[1]}" 2>/dev/null || kill -0 "${pids[2]}" 2>/dev/null || break
  sleep 0.1
done

echo "Ada printed:"; sed 's/^/  /' "$work/a.log"
echo "Bo printed:"; sed 's/^/  /' "$work/b.log"
"$demo_wav" compare "$said" "$work/bo-heard.wav"
