// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace amarel::pgschema {

// Created once by whichever relay comes first; the transaction-scoped lock keeps two relays
// starting together from racing on the catalog. Counters kept by triggers let the limits be
// checked in the database without summing the messages table.
inline constexpr const char* kCreate = R"SQL(
BEGIN;
SELECT pg_advisory_xact_lock(7447000);
CREATE TABLE IF NOT EXISTS messages(
  sequence bigserial PRIMARY KEY, room text NOT NULL, recipient text NOT NULL, id text NOT NULL,
  created_ms bigint NOT NULL, size bigint NOT NULL, body bytea NOT NULL,
  UNIQUE(room, recipient, id));
CREATE INDEX IF NOT EXISTS messages_by_member ON messages(room, recipient, sequence);
CREATE INDEX IF NOT EXISTS messages_by_age ON messages(created_ms);
CREATE TABLE IF NOT EXISTS members(
  room text NOT NULL, role text NOT NULL, secret_sha256 bytea NOT NULL,
  last_seen_ms bigint NOT NULL, PRIMARY KEY(room, role));
CREATE INDEX IF NOT EXISTS members_by_age ON members(last_seen_ms);
CREATE TABLE IF NOT EXISTS acks(
  room text NOT NULL, recipient text NOT NULL, id text NOT NULL, created_ms bigint NOT NULL,
  seq bigserial, PRIMARY KEY(room, recipient, id));
CREATE INDEX IF NOT EXISTS acks_by_age ON acks(created_ms);
CREATE TABLE IF NOT EXISTS room_usage(
  room text PRIMARY KEY, messages bigint NOT NULL DEFAULT 0, bytes bigint NOT NULL DEFAULT 0);
-- Sixteen rows instead of one, so that puts in different rooms rarely wait on each other.
CREATE TABLE IF NOT EXISTS store_usage(shard int PRIMARY KEY, bytes bigint NOT NULL DEFAULT 0);
INSERT INTO store_usage(shard) SELECT generate_series(0, 15) ON CONFLICT DO NOTHING;

CREATE OR REPLACE FUNCTION amarel_count_in() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO room_usage AS u (room, messages, bytes) VALUES (NEW.room, 1, NEW.size)
    ON CONFLICT (room) DO UPDATE SET messages = u.messages + 1, bytes = u.bytes + NEW.size;
  UPDATE store_usage SET bytes = bytes + NEW.size WHERE shard = (hashtext(NEW.room) & 15);
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION amarel_count_out() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE room_usage SET messages = messages - 1, bytes = bytes - OLD.size WHERE room = OLD.room;
  UPDATE store_usage SET bytes = bytes - OLD.size WHERE shard = (hashtext(OLD.room) & 15);
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER messages_in AFTER INSERT ON messages
  FOR EACH ROW EXECUTE FUNCTION amarel_count_in();
CREATE OR REPLACE TRIGGER messages_out AFTER DELETE ON messages
  FOR EACH ROW EXECUTE FUNCTION amarel_count_out();

-- A kept acknowledgement takes the bytes of its id, in its room's bytes and the store's.
CREATE OR REPLACE FUNCTION amarel_count_ack_in() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO room_usage AS u (room, bytes) VALUES (NEW.room, octet_length(NEW.id))
    ON CONFLICT (room) DO UPDATE SET bytes = u.bytes + octet_length(NEW.id);
  UPDATE store_usage SET bytes = bytes + octet_length(NEW.id)
    WHERE shard = (hashtext(NEW.room) & 15);
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION amarel_count_ack_out() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE room_usage SET bytes = bytes - octet_length(OLD.id) WHERE room = OLD.room;
  UPDATE store_usage SET bytes = bytes - octet_length(OLD.id)
    WHERE shard = (hashtext(OLD.room) & 15);
  RETURN NULL;
END $$;
-- Acknowledgements kept before they were counted join the counters once, as the counting
-- begins.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'acks_in') THEN
    INSERT INTO room_usage AS u (room, bytes)
      SELECT room, SUM(octet_length(id)) FROM acks GROUP BY room
      ON CONFLICT (room) DO UPDATE SET bytes = u.bytes + EXCLUDED.bytes;
    UPDATE store_usage s SET bytes = s.bytes + a.bytes
      FROM (SELECT hashtext(room) & 15 AS shard, SUM(octet_length(id)) AS bytes
            FROM acks GROUP BY 1) a
      WHERE s.shard = a.shard;
  END IF;
END $$;
CREATE OR REPLACE TRIGGER acks_in AFTER INSERT ON acks
  FOR EACH ROW EXECUTE FUNCTION amarel_count_ack_in();
CREATE OR REPLACE TRIGGER acks_out AFTER DELETE ON acks
  FOR EACH ROW EXECUTE FUNCTION amarel_count_ack_out();

-- status: 0 kept, 1 already kept, 2 room full, 3 store full.
CREATE OR REPLACE FUNCTION amarel_put(p_room text, p_recipient text, p_id text, p_now bigint,
    p_body bytea, p_max_messages bigint, p_max_bytes bigint, p_unpaired_max_bytes bigint,
    p_total_max_bytes bigint, OUT status int, OUT total bigint) LANGUAGE plpgsql AS $$
DECLARE
  n bigint; b bigint; cap bigint := p_max_bytes; sz bigint := octet_length(p_body);
BEGIN
  -- The room's counter row, locked: puts to one room run one after the other.
  INSERT INTO room_usage(room) VALUES (p_room) ON CONFLICT DO NOTHING;
  SELECT u.messages, u.bytes INTO n, b FROM room_usage u WHERE u.room = p_room FOR UPDATE;
  SELECT COALESCE(SUM(s.bytes), 0) INTO total FROM store_usage s;
  IF EXISTS (SELECT 1 FROM messages m
             WHERE m.room = p_room AND m.recipient = p_recipient AND m.id = p_id) THEN
    status := 1; RETURN;
  END IF;
  -- A recipient that never connected may be no one: such a room gets little.
  IF NOT EXISTS (SELECT 1 FROM members WHERE room = p_room AND role = p_recipient) THEN
    cap := LEAST(cap, p_unpaired_max_bytes);
  END IF;
  IF n + 1 > p_max_messages OR b + sz > cap THEN status := 2; RETURN; END IF;
  IF total + sz > p_total_max_bytes THEN status := 3; RETURN; END IF;
  INSERT INTO messages(room, recipient, id, created_ms, size, body)
    VALUES (p_room, p_recipient, p_id, p_now, sz, p_body);
  status := 0;
  total := total + sz;
END $$;

-- status as for amarel_put; at most p_max_acks waiting per member.
CREATE OR REPLACE FUNCTION amarel_keep_ack(p_room text, p_recipient text, p_id text, p_now bigint,
    p_max_acks bigint, p_max_bytes bigint, p_unpaired_max_bytes bigint, p_total_max_bytes bigint,
    OUT status int, OUT total bigint) LANGUAGE plpgsql AS $$
DECLARE
  n bigint; b bigint; cap bigint := p_max_bytes; sz bigint := octet_length(p_id);
BEGIN
  INSERT INTO room_usage(room) VALUES (p_room) ON CONFLICT DO NOTHING;
  SELECT u.bytes INTO b FROM room_usage u WHERE u.room = p_room FOR UPDATE;
  SELECT COALESCE(SUM(s.bytes), 0) INTO total FROM store_usage s;
  IF EXISTS (SELECT 1 FROM acks a
             WHERE a.room = p_room AND a.recipient = p_recipient AND a.id = p_id) THEN
    status := 1; RETURN;
  END IF;
  SELECT count(*) INTO n FROM acks a WHERE a.room = p_room AND a.recipient = p_recipient;
  IF NOT EXISTS (SELECT 1 FROM members WHERE room = p_room AND role = p_recipient) THEN
    cap := LEAST(cap, p_unpaired_max_bytes);
  END IF;
  IF n >= p_max_acks OR b + sz > cap THEN status := 2; RETURN; END IF;
  IF total + sz > p_total_max_bytes THEN status := 3; RETURN; END IF;
  INSERT INTO acks(room, recipient, id, created_ms) VALUES (p_room, p_recipient, p_id, p_now);
  status := 0;
  total := total + sz;
END $$;

CREATE OR REPLACE FUNCTION amarel_prune(p_before bigint) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  old_ones bigint; orphans bigint;
BEGIN
  DELETE FROM messages WHERE created_ms < p_before;
  GET DIAGNOSTICS old_ones = ROW_COUNT;
  DELETE FROM messages m USING members s
    WHERE s.room = m.room AND s.role = m.recipient AND s.last_seen_ms < p_before;
  GET DIAGNOSTICS orphans = ROW_COUNT;
  DELETE FROM acks WHERE created_ms < p_before;
  DELETE FROM acks a USING members s
    WHERE s.room = a.room AND s.role = a.recipient AND s.last_seen_ms < p_before;
  DELETE FROM members WHERE last_seen_ms < p_before;
  DELETE FROM room_usage WHERE messages = 0 AND bytes = 0;
  RETURN old_ones + orphans;
END $$;
COMMIT;
)SQL";

// Pairs a name with the SQL prepared under it. Values reach the SQL as $1, $2 and so on, in the
// order they are bound, and the casts written on them, such as ::int8 or ::bytea, set the type
// each bound value is read as, since a bound value arrives as text or raw bytes. Numeric results
// are cast to int8 so each comes back as a bigint; put and keep_ack cast the int status their
// functions return. In put, $1 to $9 are room, recipient, id, time, body, then the four limits in
// amarel_put's order.
struct Statement {
    // The name the statement is prepared under on a connection. The names in kStatements all
    // differ from one another, as one PostgreSQL connection cannot hold two prepared statements of
    // the same name.
    const char* name;
    // lease, want and unlease each compute hashtextextended(room, 7447), so one room gives the
    // same advisory lock key in all three; lease answers 1 and that key when pg_try_advisory_lock
    // took it, 0 when another session holds it. touch keeps the later time: a stored 5000 with $3
    // of 4000 stays 5000. bind leaves an existing (room, role) row alone, so the first digest
    // stays. take_acks returns the deleted ids by created_ms, then seq for ties. fetch gives at
    // most $5 rows past sequence $3 and not older than $4.
    const char* sql;
};

// Every statement the store runs, prepared once per connection.
inline constexpr Statement kStatements[] = {
    {"put", "SELECT status::int8, total FROM amarel_put($1, $2, $3, $4::int8, $5::bytea,"
            " $6::int8, $7::int8, $8::int8, $9::int8)"},
    {"remove", "DELETE FROM messages WHERE room = $1 AND recipient = $2 AND id = $3"
               " RETURNING size"},
    {"keep_ack", "SELECT status::int8, total FROM amarel_keep_ack($1, $2, $3, $4::int8, $5::int8,"
                 " $6::int8, $7::int8, $8::int8)"},
    {"take_acks", "WITH gone AS (DELETE FROM acks WHERE room = $1 AND recipient = $2"
                  " RETURNING id, created_ms, seq) SELECT id FROM gone ORDER BY created_ms, seq"},
    {"fetch", "SELECT sequence, body FROM messages WHERE room = $1 AND recipient = $2"
              " AND sequence > $3::int8 AND created_ms >= $4::int8 ORDER BY sequence"
              " LIMIT $5::int8"},
    {"count", "SELECT count(*)::int8 FROM messages WHERE room = $1 AND recipient = $2"},
    {"binding", "SELECT secret_sha256 FROM members WHERE room = $1 AND role = $2"},
    {"bind", "INSERT INTO members(room, role, secret_sha256, last_seen_ms)"
             " VALUES ($1, $2, $3::bytea, $4::int8) ON CONFLICT DO NOTHING"},
    {"touch", "UPDATE members SET last_seen_ms = GREATEST(last_seen_ms, $3::int8)"
              " WHERE room = $1 AND role = $2"},
    {"prune", "SELECT amarel_prune($1::int8)"},
    {"total", "SELECT COALESCE(SUM(bytes), 0)::int8 FROM store_usage"},
    {"lease", "SELECT CASE WHEN pg_try_advisory_lock(k) THEN 1::int8 ELSE 0::int8 END, k"
              " FROM (SELECT hashtextextended($1, 7447) AS k) AS key"},
    // Only the lock's key travels: a room code is never broadcast.
    {"want", "SELECT pg_notify('amarel_room_wanted', hashtextextended($1, 7447)::text)"},
    {"ping", "SELECT 1::int8"},
    {"unlease", "SELECT pg_advisory_unlock(hashtextextended($1, 7447))"},
};

} // namespace amarel::pgschema
