// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/MessageStore.h"

#include <memory>

struct sqlite3;

namespace amarel {
class SqlStatement;
}

namespace amarel {

// The embedded store: one SQLite file. Only prepared statements touch the database; room codes
// and ids are bound values.
class SqliteMessageStore : public MessageStore {
public:
    SqliteMessageStore();
    ~SqliteMessageStore() override;
    SqliteMessageStore(const SqliteMessageStore&) = delete;
    SqliteMessageStore& operator=(const SqliteMessageStore&) = delete;

    // Creates the file and its folder when missing, readable by the owner only. ":memory:"
    // keeps nothing on disk.
    bool open(const QString& path, QString* error = nullptr);
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }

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

private:
    bool exec(const char* sql);
    bool prepareAll();
    void logError(const char* what) const;
    qint64 sumOfSizes();
    // The room's kept messages, and its bytes with those of its kept acknowledgements.
    bool roomUsage(const QString& room, qint64* count, qint64* bytes);

    sqlite3* m_db = nullptr;
    qint64 m_totalBytes = 0;
    std::unique_ptr<SqlStatement> m_insert;
    std::unique_ptr<SqlStatement> m_exists;
    std::unique_ptr<SqlStatement> m_roomUsage;
    std::unique_ptr<SqlStatement> m_totalSize;
    std::unique_ptr<SqlStatement> m_delete;
    std::unique_ptr<SqlStatement> m_fetch;
    std::unique_ptr<SqlStatement> m_count;
    std::unique_ptr<SqlStatement> m_binding;
    std::unique_ptr<SqlStatement> m_bind;
    std::unique_ptr<SqlStatement> m_touch;
    std::unique_ptr<SqlStatement> m_ackCount;
    std::unique_ptr<SqlStatement> m_ackExists;
    std::unique_ptr<SqlStatement> m_ackInsert;
    std::unique_ptr<SqlStatement> m_ackList;
    std::unique_ptr<SqlStatement> m_ackDelete;
    std::unique_ptr<SqlStatement> m_pruneMessages;
    std::unique_ptr<SqlStatement> m_pruneOrphans;
    std::unique_ptr<SqlStatement> m_pruneAcks;
    std::unique_ptr<SqlStatement> m_pruneOrphanAcks;
    std::unique_ptr<SqlStatement> m_pruneMembers;
};

} // namespace amarel
