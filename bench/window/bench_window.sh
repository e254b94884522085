#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window's start-up and idle cost, on the release build under Xvfb (xcb):
#  - time from process start to the first frame of the paired main screen;
#  - resident memory 5 s after the start;
#  - closed to the background (--hidden) with the link connected: CPU time and voluntary
#    context switches (all threads) over 60 s.
# Goals: first frame <= 500 ms, <= 120 MiB, <= 1 wake-up per second, <= 0.1 % of a core.
# Usage: bench/window/bench_window.sh [BUILD_DIR] (default build/release). IDLE_SECONDS and
# RUNS change the idle window (60) and the number of start-ups (5).
set -euo pipefail
cd "$(dirname "$0")/../.."
me=bench_window
build=${1:-build/release}
amarel="$build/ui/amarel"
relay_bin="$build/server/amarel-relay"
idle=${IDLE_SECONDS:-60}
runs=${RUNS:-5}
[ -x "$amarel" ] && [ -x "$relay_bin" ] || {
  echo "$me: build amarel and amarel-relay in $build first (cmake --preset release)" >&2
  exit 2
}
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

wait_for() { # FILE PATTERN SECONDS
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$me: no \"$2\" in $1" >&2
  cat "$1" >&2
  exit 1
}

# A display, a session bus and the relay.
Xvfb :97 -screen 0 1280x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:97 QT_QPA_PLATFORM=xcb
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
"$relay_bin" --host 127.0.0.1 --port 0 --db "$work/relay.sqlite" >"$work/relay.log" 2>&1 &
pids+=($!)
wait_for "$work/relay.log" 'listening on' 5
address=$(sed -n 's/^amarel-relay: listening on //p' "$work/relay.log")

# Pair two profiles headless, then keep B connected headless while A is measured.
mkfifo "$work/a.in" "$work/b.in"
"$amarel" --headless --profile "$work/a" --server "$address" --name Ada --create \
  <"$work/a.in" >"$work/a.log" 2>&1 &
pids+=($!)
exec {fa}>"$work/a.in"
wait_for "$work/a.log" '^code: ' 10
code=$(sed -n 's/^code: //p' "$work/a.log" | head -n1)
"$amarel" --headless --profile "$work/b" --server "$address" --name Bo --join "$code" \
  <"$work/b.in" >"$work/b.log" 2>&1 &
pids+=($!)
exec {fb}>"$work/b.in"
wait_for "$work/a.log" '^link: connected' 20
echo quit >&"$fa"
sleep 1

proc_cpu_ms() { # PID: user+system CPU time of the whole process in ms
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
proc_wakeups() { # PID: voluntary context switches of all threads
  cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'
}

echo "first frame of the paired main screen (ms after start), $runs runs:"
for run in $(seq 1 "$runs"); do
  start=$(date +%s%3N)
  QT_LOGGING_RULES="amarel.scene.debug=true" "$amarel" --profile "$work/a" \
    >"$work/window.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_for "$work/window.log" 'first frame at' 20
  frame=$(sed -n 's/.*first frame at \([0-9]*\) ms.*/\1/p' "$work/window.log" | head -n1)
  echo "  run $run: $((frame - start)) ms"
  if [ "$run" -eq "$runs" ]; then
    sleep 5
    echo "resident memory 5 s after the start: $(awk '/^VmRSS/ {printf "%.1f MiB", $2 / 1024}' "/proc/$pid/status")"
  fi
  kill -TERM "$pid"
  wait "$pid" || true
done

# Closed to the background with the link connected.
"$amarel" --profile "$work/a" --hidden >"$work/hidden.log" 2>&1 &
pid=$!
pids+=("$pid")
sleep 10
cpu0=$(proc_cpu_ms "$pid")
wake0=$(proc_wakeups "$pid")
sleep "$idle"
cpu1=$(proc_cpu_ms "$pid")
wake1=$(proc_wakeups "$pid")
cpu=$((cpu1 - cpu0))
wakeups=$((wake1 - wake0))
awk -v c="$cpu" -v w="$wakeups" -v s="$idle" 'BEGIN {
  printf "in the background for %d s: CPU %d ms (%.3f %% of a core), %d voluntary context switches (%.2f per second)\n", s, c, c / (s * 10), w, w / s }'
grep -q 'link' "$work/b.log" && echo "partner B's last link line: $(grep '^link' "$work/b.log" | tail -n1)"
