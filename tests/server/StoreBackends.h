// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/PostgresMessageStore.h"
#include "server/SqliteMessageStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <libpq-fe.h>
#include <memory>

namespace amarel::testing {

// The throwaway PostgreSQL that scripts/with-postgres.sh started, if any.
inline QString postgresUrl() {
    return qEnvironmentVariable("AMAREL_TEST_PG_URL");
}

inline constexpr const char* kNoPostgres =
    "no PostgreSQL to test against: needs PostgreSQL 15 (initdb, pg_ctl) and a run through "
    "scripts/with-postgres.sh, as ctest does";

// Runs SQL on its own connection; an empty result means it worked.
inline QString postgresAdmin(const char* sql) {
    PGconn* conn = PQconnectdb(postgresUrl().toUtf8().constData());
    QString error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        PGresult* result = PQexec(conn, sql);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQerrorMessage(conn));
        PQclear(result);
    }
    PQfinish(conn);
    return error;
}

// An empty database for the next test.
inline QString resetPostgres() {
    return postgresAdmin("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
}

// Stops or starts the throwaway server again ("stop", "start").
inline bool postgresControl(const QString& action) {
    const QString ctl = qEnvironmentVariable("AMAREL_TEST_PG_CTL");
    if (ctl.isEmpty())
        return false;
    const QString extra = action == QLatin1String("stop") ? QStringLiteral(" -m fast") : QString();
    return QProcess::execute(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), ctl + QLatin1Char(' ') + action + extra +
                                                        QStringLiteral(" >/dev/null")}) == 0;
}

// A store of either kind; SQLite keeps its file in `dir`.
inline std::unique_ptr<MessageStore> openStore(const QString& backend, const QTemporaryDir& dir,
                                               QString* error) {
    if (backend == QLatin1String("sqlite")) {
        auto store = std::make_unique<SqliteMessageStore>();
        if (store->open(dir.filePath(QStringLiteral("sub/relay.sqlite")), error))
            return store;
        return nullptr;
    }
    auto store = std::make_unique<PostgresMessageStore>();
    if (store->open(postgresUrl(), error))
        return store;
    return nullptr;
}

} // namespace amarel::testing
