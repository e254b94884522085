#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command beside a throwaway PostgreSQL 15 on a free loopback port, stopped afterwards
# whatever the command did. The command finds it in AMAREL_TEST_PG_URL, and can stop and start
# it again with "$AMAREL_TEST_PG_CTL stop|start". Without PostgreSQL's programs the command
# runs alone and says why its PostgreSQL cases are skipped.
set -uo pipefail
bin=${AMAREL_PG_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "with-postgres: no initdb/pg_ctl in $bin (apt install postgresql); PostgreSQL cases are skipped" >&2
  exec "$@"
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/amarel-pg.XXXXXX")
as=""
if [ "$(id -u)" = 0 ]; then
  # initdb refuses to run as root.
  chown postgres: "$dir"
  as="runuser -u postgres --"
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
opts="-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200"
ctl="$as $bin/pg_ctl -D $dir/data -l $dir/log -w"
cleanup() {
  $ctl -m immediate stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT
if ! $as "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
if ! $ctl -o "$opts" start >/dev/null; then
  cat "$dir/log" >&2
  exit 1
fi
export AMAREL_TEST_PG_URL="postgresql://postgres@127.0.0.1:$port/postgres"
export AMAREL_TEST_PG_CTL="$ctl -o '$opts'"
"$@"
