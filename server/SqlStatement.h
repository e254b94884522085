// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/MessageStore.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sqlite3.h>

namespace amarel {

// One prepared SQLite statement; values are always bound, never spliced into the text.
class SqlStatement {
public:
    // A failed prepare leaves m_stmt null and isValid() false. SQLITE_PREPARE_PERSISTENT tells
    // SQLite the statement will be reused many times.
    SqlStatement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
            SQLITE_OK)
            m_stmt = nullptr;
    }
    ~SqlStatement() { sqlite3_finalize(m_stmt); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    bool isValid() const { return m_stmt != nullptr; }

    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is a local
    // destroyed when this returns.
    SqlStatement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The role is bound as a one-character text value.
    SqlStatement& bind(int index, char role) {
        sqlite3_bind_text(m_stmt, index, &role, 1, SQLITE_TRANSIENT);
        return *this;
    }
    SqlStatement& bind(int index, qint64 value) {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    SqlStatement& bindBlob(int index, const QByteArray& blob) {
        sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_stmt); }
    // Clearing the bindings as well as resetting means each use starts with no values left over
    // from the previous one.
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // The length comes from sqlite3_column_bytes, so the value is not cut at an embedded NUL.
    QString text(int column) const {
        return storedText(
            QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                           sqlite3_column_bytes(m_stmt, column)));
    }
    QByteArray blob(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Resets a statement however the caller leaves the scope.
class SqlUse {
public:
    // The statement is reset and its bindings cleared when this guard leaves scope, including on
    // early returns.
    explicit SqlUse(SqlStatement& statement)
        : m_statement(statement) {}
    ~SqlUse() { m_statement.reset(); }
    SqlUse(const SqlUse&) = delete;
    SqlUse& operator=(const SqlUse&) = delete;

private:
    SqlStatement& m_statement;
};

} // namespace amarel
