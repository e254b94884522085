// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "server/LimitLog.h"
#include "server/MessageStore.h"

#include <QHash>
#include <vector>

using PGconn = struct pg_conn;
using PGresult = struct pg_result;

namespace amarel {

// The store shared by several relays: a PostgreSQL database reached through libpq. Every
// statement is prepared; room codes, ids and bodies travel as bound values. The limits and the
// age rule are checked by the database itself, so relays sharing it agree. A room's lease is a
// session advisory lock, which the server drops by itself when this connection dies.
class PostgresMessageStore : public MessageStore {
public:
    explicit PostgresMessageStore(Clock& clock = Clock::system());
    ~PostgresMessageStore() override;
    PostgresMessageStore(const PostgresMessageStore&) = delete;
    PostgresMessageStore& operator=(const PostgresMessageStore&) = delete;

    // `url` is a libpq connection URI (postgresql://...); its parameters, sslmode among them,
    // are passed through unchanged. Creates the tables when missing.
    bool open(const QString& url, QString* error = nullptr);
    void close() override;
    bool isOpen() const override { return m_conn != nullptr; }
    bool isReachable() const override;
    bool reconnect() override;
    bool check() override;

    PutResult put(const QString& room, char recipient, const QString& id, const QByteArray& body,
                  qint64 nowMs, const Limits& limits) override;
    bool remove(const QString& room, char recipient, const QString& id) override;
    qint64 totalBytes() const override { return m_totalBytes; }
    PutResult keepAck(const QString& room, char recipient, const QString& id, qint64 nowMs,
                      const Limits& limits) override;
    QStringList takeAcks(const QString& room, char recipient) override;
    QList<Stored> fetch(const QString& room, char recipient, qint64 afterSequence,
                        qint64 notBeforeMs, int limit) override;
    int count(const QString& room, char recipient) override;
    std::optional<QByteArray> boundDigest(const QString& room, char role) override;
    bool bind(const QString& room, char role, const QByteArray& digest, qint64 nowMs) override;
    void touch(const QString& room, char role, qint64 nowMs) override;
    int pruneOlderThan(qint64 beforeMs) override;
    bool takeLease(const QString& room) override;
    void releaseLease(const QString& room) override;
    QStringList wantedRooms() override;
    int wantedSocket() const override;

    // One bound value: text, or bytes sent as they are.
    struct Param {
        QByteArray value;
        bool binary = false;
    };

private:
    class Result;
    Result run(const char* statement, const std::vector<Param>& params);
    bool prepareAll(QString* error);
    bool listen();
    void refreshTotal();

    PGconn* m_conn = nullptr;
    LimitLog m_failures;
    qint64 m_totalBytes = 0;
    // Leases this connection holds, taken again after a reconnection.
    QHash<QString, qint64> m_leases; // room -> lock key
    // Rooms whose lease could not be taken again after a reconnection.
    QStringList m_lost;
};

} // namespace amarel
