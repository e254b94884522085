#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# bench/relay_load through HAProxy in front of 1 or 2 amarel-relay nodes on PostgreSQL, all on
# loopback (release build). Extra arguments go to relay_load.
#   scripts/cluster-bench.sh <nodes: 1|2> [relay_load arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
nodes=${1:-2}; shift || true
if [ -z "${AMAREL_TEST_PG_URL:-}" ]; then
  exec "$root/scripts/with-postgres.sh" "$0" "$nodes" "$@"
fi
build="$root/build/release"
work=$(mktemp -d "${TMPDIR:-/tmp}/amarel-bench.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
lb=$(free_port); p1=$(free_port); p2=$(free_port)
for port in $p1 $([ "$nodes" = 2 ] && echo "$p2"); do
  "$build/server/amarel-relay" --port "$port" --store "$AMAREL_TEST_PG_URL" \
    --max-connections-per-address=1000000 --upgrades-per-second=1000000 \
    --upgrade-burst=1000000 >"$work/relay-$port.log" 2>&1 &
  pids+=($!)
done
sed -e "s/127.0.0.1:8780/127.0.0.1:$lb/" -e "s/127.0.0.1:8791/127.0.0.1:$p1/" \
    -e "s/127.0.0.1:8792/127.0.0.1:$p2/" -e "s/^    log stdout.*/    log stderr format raw local0 warning/" \
    -e "s/^    maxconn .*/    maxconn 9000/" \
    -e "s/sc_conn_cur(0) gt [0-9]*/sc_conn_cur(0) gt 1000000/" \
    -e "s/sc_http_req_rate(0) gt [0-9]*/sc_http_req_rate(0) gt 1000000/" \
    "$root/deploy/haproxy.cfg" >"$work/haproxy.cfg"
[ "$nodes" = 2 ] || sed -i '/server relay2/d' "$work/haproxy.cfg"
haproxy -f "$work/haproxy.cfg" -db >"$work/haproxy.log" 2>&1 &
pids+=($!)
sleep 3
"$build/bench/relay_load/relay_load" --url "ws://127.0.0.1:$lb" "$@"
