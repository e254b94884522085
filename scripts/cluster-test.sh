#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A relay cluster on loopback: PostgreSQL, two amarel-relay nodes and HAProxy (deploy/haproxy.cfg
# on other ports). Pairs that behave like the program talk through HAProxy; the node holding
# the most rooms is killed with SIGKILL and started again. Fails when a kept note is lost or
# delivered again after the node returned.
#   scripts/cluster-test.sh [build dir, default build/release] [pairs, default 100]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
pairs=${2:-100}
# Exit status 77: skipped, something it needs is not installed.
command -v haproxy >/dev/null || { echo "cluster-test: skipped, haproxy is not installed" >&2; exit 77; }
if [ -z "${AMAREL_TEST_PG_URL:-}" ]; then
  if [ -n "${AMAREL_CLUSTER_INNER:-}" ]; then
    echo "cluster-test: skipped, PostgreSQL 15 is not installed" >&2
    exit 77
  fi
  export AMAREL_CLUSTER_INNER=1
  exec "$root/scripts/with-postgres.sh" "$0" "$build" "$pairs"
fi
relay="$build/server/amarel-relay"
tool="${AMAREL_FAILOVER_TOOL:-$build/bench/relay_load/relay_failover}"
for program in "$relay" "$tool"; do
  [ -x "$program" ] || { echo "cluster-test: build $program first (cmake --preset release)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/amarel-cluster.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${AMAREL_KEEP:-}" ]; then echo "cluster-test: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
lb=$(free_port); p1=$(free_port); p2=$(free_port)

# Behind HAProxy every member comes from one address: the per-address limits are HAProxy's
# (and raised there too, as all the test's members share 127.0.0.1).
start_node() { # name port
  "$relay" --host 127.0.0.1 --port "$2" --store "$AMAREL_TEST_PG_URL" \
    --max-connections-per-address=1000000 --upgrades-per-second=1000000 \
    --upgrade-burst=1000000 >"$work/$1.log" 2>&1 &
  echo $!
}
healthz() { # port -> rooms, or nothing
  python3 - "$1" <<'PY' 2>/dev/null || true
import json, socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2)
s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
data = b""
while chunk := s.recv(4096):
    data += chunk
print(json.loads(data.split(b"\r\n\r\n", 1)[1])["rooms"])
PY
}
wait_healthy() { # port
  for _ in $(seq 100); do [ -n "$(healthz "$1")" ] && return 0; sleep 0.1; done
  echo "cluster-test: node on port $1 did not start" >&2; cat "$work"/*.log >&2; exit 1
}

node1=$(start_node relay1 "$p1"); pids+=("$node1")
node2=$(start_node relay2 "$p2"); pids+=("$node2")
wait_healthy "$p1"; wait_healthy "$p2"

sed -e "s/127.0.0.1:8780/127.0.0.1:$lb/" -e "s/127.0.0.1:8791/127.0.0.1:$p1/" \
    -e "s/127.0.0.1:8792/127.0.0.1:$p2/" -e "s/^    log stdout.*/    log stderr format raw local0 warning/" \
    -e "s/^    maxconn .*/    maxconn 4000/" \
    -e "s/sc_conn_cur(0) gt [0-9]*/sc_conn_cur(0) gt 100000/" \
    -e "s/sc_http_req_rate(0) gt [0-9]*/sc_http_req_rate(0) gt 100000/" \
    "$root/deploy/haproxy.cfg" >"$work/haproxy.cfg"
haproxy -f "$work/haproxy.cfg" -db >"$work/haproxy.log" 2>&1 &
pids+=($!)
sleep 1
kill -0 "${pids[-1]}" 2>/dev/null || { echo "cluster-test: haproxy did not start" >&2; cat "$work/haproxy.log" >&2; exit 1; }

"$tool" --url "ws://127.0.0.1:$lb" --pairs "$pairs" --seconds 30 \
  --returned-file "$work/returned" &
toolpid=$!
sleep 10
r1=$(healthz "$p1"); r2=$(healthz "$p2")
echo "cluster-test: rooms per node before the kill: relay1 ${r1:-?}, relay2 ${r2:-?}"
if [ "${r1:-0}" -ge "${r2:-0}" ]; then victim=relay1; vport=$p1; vpid=$node1
else victim=relay2; vport=$p2; vpid=$node2; fi
kill -9 "$vpid"
echo "cluster-test: killed $victim (SIGKILL)"
sleep 12
echo "cluster-test: rooms on the survivor: $(healthz "$([ $victim = relay1 ] && echo "$p2" || echo "$p1")")"
back=$(start_node "$victim-again" "$vport"); pids+=("$back")
wait_healthy "$vport"
touch "$work/returned"
echo "cluster-test: $victim is back"
set +e
wait "$toolpid"
status=$?
set -e
echo "cluster-test: rooms per node at the end: relay1 $(healthz "$p1"), relay2 $(healthz "$p2")"
exit $status
