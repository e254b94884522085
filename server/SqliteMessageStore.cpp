// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/SqliteMessageStore.h"

#include "server/PrivateStoreFile.h"
#include "server/SqlStatement.h"
#include "server/SqliteSchema.h"

#include <QLoggingCategory>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_LOGGING_CATEGORY(lcStore, "amarel.server.store", QtWarningMsg)

namespace amarel {

SqliteMessageStore::SqliteMessageStore() = default;

SqliteMessageStore::~SqliteMessageStore() {
    close();
}

// Any open database is closed first. Except for ":memory:", the file is made private before SQLite
// opens it. A failed open can still leave a handle, hence sqlite3_close_v2. The busy timeout waits
// up to 2000 ms on a lock held by another connection. m_totalBytes starts from the data already
// stored.
bool SqliteMessageStore::open(const QString& path, QString* error) {
    close();
    if (path != QLatin1String(":memory:")) {
        if (auto failed = makeStoreFilePrivate(path)) {
            if (error)
                *error = *failed;
            return false;
        }
    }
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // Write-ahead logging without a sync per commit: a committed message survives a crash of
    // the relay; only a power loss can take the last ones.
    bool schema = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
    // The && stops running statements after the first failure.
    for (const char* sql : sqliteschema::kCreate)
        schema = schema && exec(sql);
    if (!schema || !prepareAll()) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        return false;
    }
    m_totalBytes = sumOfSizes();
    return true;
}

qint64 SqliteMessageStore::sumOfSizes() {
    SqlUse use(*m_totalSize);
    return m_totalSize->step() == SQLITE_ROW ? m_totalSize->int64(0) : 0;
}

// All twenty statements are prepared on the open handle. One that fails to prepare makes open()
// fail. In m_roomUsage the count covers messages only, but the byte sum includes both message
// sizes and acknowledgement ids.
bool SqliteMessageStore::prepareAll() {
    auto make = [this](const char* sql) { return std::make_unique<SqlStatement>(m_db, sql); };
    m_insert = make("INSERT INTO messages(room, recipient, id, created_ms, size, body)"
                    " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    m_exists = make("SELECT 1 FROM messages WHERE room = ?1 AND recipient = ?2 AND id = ?3");
    // An acknowledgement takes the bytes of its id.
    m_roomUsage = make("SELECT (SELECT COUNT(*) FROM messages WHERE room = ?1),"
                       " (SELECT COALESCE(SUM(size), 0) FROM messages WHERE room = ?1)"
                       " + (SELECT COALESCE(SUM(length(CAST(id AS BLOB))), 0) FROM acks"
                       " WHERE room = ?1)");
    m_totalSize = make("SELECT (SELECT COALESCE(SUM(size), 0) FROM messages)"
                       " + (SELECT COALESCE(SUM(length(CAST(id AS BLOB))), 0) FROM acks)");
    // RETURNING size gives remove() the exact bytes to subtract from the running total.
    m_delete = make("DELETE FROM messages WHERE room = ?1 AND recipient = ?2 AND id = ?3"
                    " RETURNING size");
    // This fetches pages in sequence order. Callers pass the last sequence seen to get the next
    // page, and rows created before notBeforeMs are skipped.
    m_fetch = make("SELECT sequence, body FROM messages"
                   " WHERE room = ?1 AND recipient = ?2 AND sequence > ?3 AND created_ms >= ?4"
                   " ORDER BY sequence LIMIT ?5");
    m_count = make("SELECT COUNT(*) FROM messages WHERE room = ?1 AND recipient = ?2");
    m_binding = make("SELECT secret_sha256 FROM members WHERE room = ?1 AND role = ?2");
    // An existing binding is never replaced. bind() reports whether a row was actually inserted.
    m_bind = make("INSERT OR IGNORE INTO members(room, role, secret_sha256, last_seen_ms)"
                  " VALUES(?1, ?2, ?3, ?4)");
    // MAX keeps last_seen_ms from moving backwards when an older time arrives.
    m_touch = make("UPDATE members SET last_seen_ms = MAX(last_seen_ms, ?3)"
                   " WHERE room = ?1 AND role = ?2");
    m_ackCount = make("SELECT COUNT(*) FROM acks WHERE room = ?1 AND recipient = ?2");
    m_ackExists = make("SELECT 1 FROM acks WHERE room = ?1 AND recipient = ?2 AND id = ?3");
    m_ackInsert = make("INSERT OR IGNORE INTO acks(room, recipient, id, created_ms)"
                       " VALUES(?1, ?2, ?3, ?4)");
    m_ackList = make("SELECT id FROM acks WHERE room = ?1 AND recipient = ?2"
                     " ORDER BY created_ms, rowid");
    m_ackDelete = make("DELETE FROM acks WHERE room = ?1 AND recipient = ?2");
    m_pruneMessages = make("DELETE FROM messages WHERE created_ms < ?1");
    // This removes messages whose recipient member has not been seen since the cutoff, whatever
    // the message's own age.
    m_pruneOrphans = make("DELETE FROM messages WHERE EXISTS (SELECT 1 FROM members m"
                          " WHERE m.room = messages.room AND m.role = messages.recipient"
                          " AND m.last_seen_ms < ?1)");
    m_pruneAcks = make("DELETE FROM acks WHERE created_ms < ?1");
    m_pruneOrphanAcks = make("DELETE FROM acks WHERE EXISTS (SELECT 1 FROM members m"
                             " WHERE m.room = acks.room AND m.role = acks.recipient"
                             " AND m.last_seen_ms < ?1)");
    m_pruneMembers = make("DELETE FROM members WHERE last_seen_ms < ?1");
    for (const auto* s : {&m_insert,       &m_exists,    &m_roomUsage,       &m_totalSize,
                          &m_delete,       &m_fetch,     &m_count,           &m_binding,
                          &m_bind,         &m_touch,     &m_ackCount,        &m_ackExists,
                          &m_ackInsert,    &m_ackList,   &m_ackDelete,       &m_pruneMessages,
                          &m_pruneOrphans, &m_pruneAcks, &m_pruneOrphanAcks, &m_pruneMembers}) {
        if (!(*s)->isValid())
            return false;
    }
    return true;
}

// The statements are destroyed, and so finalized, before the handle they belong to is closed.
// Calling this with nothing open only resets null pointers and the total.
void SqliteMessageStore::close() {
    for (auto* s : {&m_insert,       &m_exists,    &m_roomUsage,       &m_totalSize,
                    &m_delete,       &m_fetch,     &m_count,           &m_binding,
                    &m_bind,         &m_touch,     &m_ackCount,        &m_ackExists,
                    &m_ackInsert,    &m_ackList,   &m_ackDelete,       &m_pruneMessages,
                    &m_pruneOrphans, &m_pruneAcks, &m_pruneOrphanAcks, &m_pruneMembers})
        s->reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_totalBytes = 0;
}

bool SqliteMessageStore::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    logError("statement");
    return false;
}

void SqliteMessageStore::logError(const char* what) const {
    qCWarning(lcStore) << "sqlite" << what << "failed:" << sqlite3_errmsg(m_db);
}

// BEGIN IMMEDIATE takes the write lock first, so the duplicate check, the limits and the insert
// see the same state. Refusal::failed doubles as "not refused yet". A duplicate succeeds with
// duplicate set and adds nothing. Example: roomMaxBytes 10 MiB, unpairedRoomMaxBytes 1 MiB, an
// unbound recipient, 900 KiB used and a 200 KiB body gives roomFull.
MessageStore::PutResult SqliteMessageStore::put(const QString& room, char recipient,
                                                const QString& id, const QByteArray& body,
                                                qint64 nowMs, const Limits& limits) {
    PutResult result;
    result.refusal = Refusal::failed;
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return result;
    bool ok = true;
    bool exists = false;
    {
        SqlUse use(*m_exists);
        m_exists->bind(1, room).bind(2, recipient).bind(3, id);
        const int rc = m_exists->step();
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        exists = rc == SQLITE_ROW;
    }
    qint64 count = 0;
    qint64 bytes = 0;
    if (ok && !exists)
        ok = roomUsage(room, &count, &bytes);
    const qint64 size = body.size();
    if (ok && !exists) {
        // A recipient that never connected may be no one: such a room gets little.
        const qint64 roomBytes = boundDigest(room, recipient)
                                     ? limits.roomMaxBytes
                                     : qMin(limits.roomMaxBytes, limits.unpairedRoomMaxBytes);
        // Example: with roomMaxMessages 100 and 100 stored, count + 1 is 101 and the message is
        // refused.
        if (count + 1 > limits.roomMaxMessages || bytes + size > roomBytes)
            result.refusal = Refusal::roomFull;
        else if (m_totalBytes + size > limits.totalMaxBytes)
            result.refusal = Refusal::storeFull;
    }
    if (ok && !exists && result.refusal == Refusal::failed) {
        SqlUse use(*m_insert);
        m_insert->bind(1, room).bind(2, recipient).bind(3, id).bind(4, nowMs);
        m_insert->bind(5, size).bindBlob(6, body);
        ok = m_insert->step() == SQLITE_DONE;
    }
    // A refusal still commits the empty transaction. Any failure rolls back and returns with
    // refusal failed and ok false.
    if (!ok || !exec("COMMIT")) {
        logError("store");
        exec("ROLLBACK");
        return result;
    }
    if (result.refusal != Refusal::failed)
        return result; // refused for space; nothing changed
    // The in-memory total changes only after a successful commit, so a rollback leaves it matching
    // the database.
    if (!exists)
        m_totalBytes += size;
    result.ok = true;
    result.duplicate = exists;
    result.refusal = Refusal::none;
    return result;
}

bool SqliteMessageStore::roomUsage(const QString& room, qint64* count, qint64* bytes) {
    SqlUse use(*m_roomUsage);
    m_roomUsage->bind(1, room);
    if (m_roomUsage->step() != SQLITE_ROW)
        return false;
    *count = m_roomUsage->int64(0);
    *bytes = m_roomUsage->int64(1);
    return true;
}

// Each deleted row's size is subtracted as it is returned. The result is true if at least one row
// went, even when the step later ends in an error.
bool SqliteMessageStore::remove(const QString& room, char recipient, const QString& id) {
    if (!m_db)
        return false;
    SqlUse use(*m_delete);
    m_delete->bind(1, room).bind(2, recipient).bind(3, id);
    bool removed = false;
    int rc;
    while ((rc = m_delete->step()) == SQLITE_ROW) {
        m_totalBytes -= m_delete->int64(0);
        removed = true;
    }
    if (rc != SQLITE_DONE)
        logError("delete");
    return removed;
}

// This works like put(), but the stored size is the UTF-8 length of the id, matching
// length(CAST(id AS BLOB)) in the total queries. The message limit here compares acknowledgements
// already waiting for this recipient, not the room's message count: with roomMaxMessages 100, a
// 101st waiting acknowledgement is refused.
MessageStore::PutResult SqliteMessageStore::keepAck(const QString& room, char recipient,
                                                    const QString& id, qint64 nowMs,
                                                    const Limits& limits) {
    PutResult result;
    result.refusal = Refusal::failed;
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return result;
    bool ok = true;
    bool exists = false;
    {
        SqlUse use(*m_ackExists);
        m_ackExists->bind(1, room).bind(2, recipient).bind(3, id);
        const int rc = m_ackExists->step();
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        exists = rc == SQLITE_ROW;
    }
    qint64 waiting = 0;
    if (ok && !exists) {
        SqlUse use(*m_ackCount);
        m_ackCount->bind(1, room).bind(2, recipient);
        ok = m_ackCount->step() == SQLITE_ROW;
        waiting = m_ackCount->int64(0);
    }
    qint64 count = 0;
    qint64 bytes = 0;
    if (ok && !exists)
        ok = roomUsage(room, &count, &bytes);
    const qint64 size = id.toUtf8().size();
    if (ok && !exists) {
        const qint64 roomBytes = boundDigest(room, recipient)
                                     ? limits.roomMaxBytes
                                     : qMin(limits.roomMaxBytes, limits.unpairedRoomMaxBytes);
        if (waiting >= limits.roomMaxMessages || bytes + size > roomBytes)
            result.refusal = Refusal::roomFull;
        else if (m_totalBytes + size > limits.totalMaxBytes)
            result.refusal = Refusal::storeFull;
    }
    if (ok && !exists && result.refusal == Refusal::failed) {
        SqlUse use(*m_ackInsert);
        m_ackInsert->bind(1, room).bind(2, recipient).bind(3, id).bind(4, nowMs);
        ok = m_ackInsert->step() == SQLITE_DONE;
    }
    if (!ok || !exec("COMMIT")) {
        logError("keep ack");
        exec("ROLLBACK");
        return result;
    }
    if (result.refusal != Refusal::failed)
        return result; // refused for space; nothing changed
    if (!exists)
        m_totalBytes += size;
    result.ok = true;
    result.duplicate = exists;
    result.refusal = Refusal::none;
    return result;
}

// Acknowledgements come back oldest first, with rowid breaking ties, and are then deleted all at
// once. If the delete fails, the total is recounted from the database instead of being adjusted.
QStringList SqliteMessageStore::takeAcks(const QString& room, char recipient) {
    QStringList ids;
    if (!m_db)
        return ids;
    {
        SqlUse use(*m_ackList);
        m_ackList->bind(1, room).bind(2, recipient);
        while (m_ackList->step() == SQLITE_ROW)
            ids.append(m_ackList->text(0));
    }
    if (!ids.isEmpty()) {
        SqlUse use(*m_ackDelete);
        m_ackDelete->bind(1, room).bind(2, recipient);
        if (m_ackDelete->step() != SQLITE_DONE) {
            logError("take acks");
            m_totalBytes = sumOfSizes();
        } else {
            for (const QString& id : std::as_const(ids))
                m_totalBytes -= id.toUtf8().size();
        }
    }
    return ids;
}

// Errors are logged, and the rows read before the error are still returned.
QList<MessageStore::Stored> SqliteMessageStore::fetch(const QString& room, char recipient,
                                                      qint64 afterSequence, qint64 notBeforeMs,
                                                      int limit) {
    QList<Stored> out;
    if (!m_db)
        return out;
    SqlUse use(*m_fetch);
    m_fetch->bind(1, room).bind(2, recipient).bind(3, afterSequence).bind(4, notBeforeMs);
    m_fetch->bind(5, qint64(limit));
    int rc;
    while ((rc = m_fetch->step()) == SQLITE_ROW)
        out.append(Stored{m_fetch->int64(0), m_fetch->blob(1)});
    if (rc != SQLITE_DONE)
        logError("fetch");
    return out;
}

// Both no database and a failed step give 0.
int SqliteMessageStore::count(const QString& room, char recipient) {
    if (!m_db)
        return 0;
    SqlUse use(*m_count);
    m_count->bind(1, room).bind(2, recipient);
    return m_count->step() == SQLITE_ROW ? int(m_count->int64(0)) : 0;
}

// No member row for this room and role gives nullopt, which callers such as put() treat as an
// unbound recipient.
std::optional<QByteArray> SqliteMessageStore::boundDigest(const QString& room, char role) {
    if (!m_db)
        return std::nullopt;
    SqlUse use(*m_binding);
    m_binding->bind(1, room).bind(2, role);
    if (m_binding->step() != SQLITE_ROW)
        return std::nullopt;
    return m_binding->blob(0);
}

// This returns true only when a new binding was inserted. It is false when one already existed,
// because INSERT OR IGNORE changes nothing, and false on error.
bool SqliteMessageStore::bind(const QString& room, char role, const QByteArray& digest,
                              qint64 nowMs) {
    if (!m_db)
        return false;
    SqlUse use(*m_bind);
    m_bind->bind(1, room).bind(2, role).bindBlob(3, digest).bind(4, nowMs);
    if (m_bind->step() != SQLITE_DONE) {
        logError("bind");
        return false;
    }
    return sqlite3_changes(m_db) > 0;
}

void SqliteMessageStore::touch(const QString& room, char role, qint64 nowMs) {
    if (!m_db)
        return;
    SqlUse use(*m_touch);
    m_touch->bind(1, room).bind(2, role).bind(3, nowMs);
    if (m_touch->step() != SQLITE_DONE)
        logError("touch");
}

// Everything runs in one transaction. deleted counts only messages, by age and by stale member,
// not acknowledgements or members. Both orphan deletes run before m_pruneMembers, since they find
// stale recipients through the members table and would miss them once those rows are gone. After
// the commit the total is recounted from the database.
int SqliteMessageStore::pruneOlderThan(qint64 beforeMs) {
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return 0;
    int deleted = 0;
    bool ok = true;
    for (SqlStatement* statement : {m_pruneMessages.get(), m_pruneOrphans.get()}) {
        SqlUse use(*statement);
        statement->bind(1, beforeMs);
        ok = ok && statement->step() == SQLITE_DONE;
        deleted += sqlite3_changes(m_db);
    }
    for (SqlStatement* statement : {m_pruneAcks.get(), m_pruneOrphanAcks.get()}) {
        SqlUse use(*statement);
        statement->bind(1, beforeMs);
        ok = ok && statement->step() == SQLITE_DONE;
    }
    {
        SqlUse use(*m_pruneMembers);
        m_pruneMembers->bind(1, beforeMs);
        ok = ok && m_pruneMembers->step() == SQLITE_DONE;
    }
    if (ok && exec("COMMIT")) {
        m_totalBytes = sumOfSizes();
        return deleted;
    }
    logError("prune");
    exec("ROLLBACK");
    return 0;
}

} // namespace amarel
