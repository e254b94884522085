#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The talk demo without sound hardware: a local amarel-relay and two headless Amarel instances
# whose sound hardware is made of files. Ada's microphone plays a recorded voice (espeak-ng's
# when it is installed, otherwise a synthetic one), Ada holds the talk button for a few
# seconds, and Bo's speaker file must then hold that voice: the script compares the two files
# (energy and cross-correlation) and exits 0 only when it does.
#   scripts/demo-talk.sh [SECONDS_OF_TALK]      (default 4; files are kept in ./.demo/)
# AMAREL_PRESET (default release) or AMAREL_BUILD_DIR choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
me=demo-talk
talk=${1:-4}
work="$PWD/.demo"
source scripts/local-relay.sh

build_targets amarel amarel-relay demo_wav
demo_wav="$build/bench/latency/demo_wav"
rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"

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

start_relay "$work"

# No session bus and no sound server: the instances use only their files.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus PULSE_SERVER=unix:/nonexistent/pulse
start_instance() { # name, extra arguments...
  local name=$1
  shift
  mkfifo "$work/$name.in"
  fifos+=("$work/$name.in")
  "$amarel" --headless --profile "$work/profile-$name" --server "$address" "$@" \
    <"$work/$name.in" >"$work/$name.log" 2>"$work/$name.err" &
  pids+=($!)
  exec {fd}>"$work/$name.in"
  eval "fd_$name=$fd"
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
