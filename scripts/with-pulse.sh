#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command against a private PulseAudio daemon whose null sink's monitor is
# remapped as the default microphone: whatever is played comes back as input.
# Works as root (CI): the daemon only warns. AMAREL_PULSE_CONFIG names the daemon's
# configuration so that a test can restart it.
set -euo pipefail
dir=$(mktemp -d)
chmod 700 "$dir"
export XDG_RUNTIME_DIR="$dir"
export HOME="$dir"
cat > "$dir/pulse.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=nullsink rate=48000 norewinds=1
load-module module-remap-source master=nullsink.monitor source_name=loopmic
set-default-sink nullsink
set-default-source loopmic
PA
export AMAREL_PULSE_CONFIG="$dir/pulse.pa"
pulseaudio --daemonize=yes -n -F "$dir/pulse.pa" --exit-idle-time=-1 --disallow-exit \
  --use-pid-file=yes --disable-shm=yes >/dev/null 2>&1 || true
export PULSE_SERVER="unix:$dir/native"
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
stop() {
  if [ -f "$dir/pulse/pid" ]; then
    pid=$(cat "$dir/pulse/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
}
trap stop EXIT
if ! pactl info >/dev/null 2>&1; then
  echo "with-pulse: the private PulseAudio daemon did not start" >&2
  exit 1
fi
"$@"
