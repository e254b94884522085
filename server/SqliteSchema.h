// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace amarel::sqliteschema {

// The tables of the embedded store, created when missing; run one by one, in this order.
inline constexpr const char* kCreate[] = {
    "CREATE TABLE IF NOT EXISTS messages("
    " sequence INTEGER PRIMARY KEY AUTOINCREMENT,"
    " room TEXT NOT NULL, recipient TEXT NOT NULL, id TEXT NOT NULL,"
    " created_ms INTEGER NOT NULL, size INTEGER NOT NULL, body BLOB NOT NULL,"
    " UNIQUE(room, recipient, id))",
    "CREATE INDEX IF NOT EXISTS messages_by_member ON messages(room, recipient, sequence)",
    "CREATE INDEX IF NOT EXISTS messages_by_room ON messages(room, sequence)",
    "CREATE INDEX IF NOT EXISTS messages_by_age ON messages(created_ms)",
    "CREATE TABLE IF NOT EXISTS members("
    " room TEXT NOT NULL, role TEXT NOT NULL, secret_sha256 BLOB NOT NULL,"
    " last_seen_ms INTEGER NOT NULL, PRIMARY KEY(room, role))",
    "CREATE INDEX IF NOT EXISTS members_by_age ON members(last_seen_ms)",
    "CREATE TABLE IF NOT EXISTS acks("
    " room TEXT NOT NULL, recipient TEXT NOT NULL, id TEXT NOT NULL,"
    " created_ms INTEGER NOT NULL, PRIMARY KEY(room, recipient, id))",
    "CREATE INDEX IF NOT EXISTS acks_by_age ON acks(created_ms)",
};

} // namespace amarel::sqliteschema
