/*
 * Keeps relayed messages and member secret digests in an SQLite file. open() creates the folder
 * and schema and prepares every statement once; each later call binds parameters on one of them
 * inside a Use guard, so the statement is reset and its bindings cleared however the call ends.
 * put() and pruneOlderThan() each run as one write transaction, committed whole or rolled back;
 * the other calls run in autocommit. With no database open, every call returns its empty or false
 * value.
 */
#include "server/MessageStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <functional>
#include <sqlite3.h>

// Debug and info output of this category is off unless enabled; the warnings written by logError()
// are on.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_LOGGING_CATEGORY(lcStore, "amarel.server.store", QtWarningMsg)

namespace amarel {

// Owns one prepared statement for the life of the connection and finalizes it on destruction; a
// failed prepare leaves it null, which prepareAll() turns into a failed open.
class MessageStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
            SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    bool isValid() const { return m_stmt != nullptr; }

    Statement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because `utf8` is destroyed when
        // this method returns, before the statement is stepped.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, char role) {
        // The role is bound as one-byte text, matching the single-letter values this class writes
        // to the recipient and role columns; it is copied too, as `role` lives only during this
        // call.
        sqlite3_bind_text(m_stmt, index, &role, 1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value) {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Statement& bindBlob(int index, const QByteArray& blob) {
        sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_stmt); }
    // Clearing the bindings means a value from the previous call can never reach a later one that
    // forgets to bind it.
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // A NULL column gives a null pointer and zero length, so an empty array comes back.
    QByteArray blob(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

namespace {

// Resets a statement however the caller leaves the scope.
class Use {
public:
    // The lambda holds a reference, so the statement must outlive the guard.
    template <class S>
    explicit Use(S& statement)
        : m_reset([&statement] { statement.reset(); }) {}
    ~Use() { m_reset(); }

private:
    std::function<void()> m_reset;
};

} // namespace

MessageStore::MessageStore() = default;

MessageStore::~MessageStore() {
    close();
}

// Any open database is closed first, so a failed open always leaves the store closed; ":memory:"
// opens an in-memory database and skips the folder step.
bool MessageStore::open(const QString& path, QString* error) {
    close();
    if (path != QLatin1String(":memory:")) {
        const QFileInfo info(path);
        QDir dir = info.absoluteDir();
        // Only a folder created here is restricted to its owner; an existing folder keeps its
        // permissions.
        if (!dir.exists()) {
            // The folder holds private messages: readable by the owner only.
            if (!dir.mkpath(QStringLiteral(".")) ||
                !QFile::setPermissions(dir.absolutePath(),
                                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                if (error)
                    *error = QStringLiteral("cannot create the folder %1").arg(dir.absolutePath());
                return false;
            }
        }
    }
    const QByteArray file = path.toUtf8();
    // Even a failed open can hand back a handle holding the error text, so the message is read
    // before the handle is closed and cleared.
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    // A call meeting another connection's lock retries for up to 2000 ms before failing with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    // Write-ahead logging without a sync per commit: a committed message survives a crash of
    // the relay; only a power loss can take the last ones.
    const bool schema =
        exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
        exec("CREATE TABLE IF NOT EXISTS messages("
             " sequence INTEGER PRIMARY KEY AUTOINCREMENT,"
             " room TEXT NOT NULL, recipient TEXT NOT NULL, id TEXT NOT NULL,"
             " created_ms INTEGER NOT NULL, size INTEGER NOT NULL, body BLOB NOT NULL,"
             " UNIQUE(room, recipient, id))") &&
        exec("CREATE INDEX IF NOT EXISTS messages_by_member"
             " ON messages(room, recipient, sequence)") &&
        exec("CREATE INDEX IF NOT EXISTS messages_by_room ON messages(room, sequence)") &&
        exec("CREATE INDEX IF NOT EXISTS messages_by_age ON messages(created_ms)") &&
        exec("CREATE TABLE IF NOT EXISTS members("
             " room TEXT NOT NULL, role TEXT NOT NULL, secret_sha256 BLOB NOT NULL,"
             " last_seen_ms INTEGER NOT NULL, PRIMARY KEY(room, role))") &&
        exec("CREATE INDEX IF NOT EXISTS members_by_age ON members(last_seen_ms)");
    // The error text is read before close(), which drops the handle it comes from.
    if (!schema || !prepareAll()) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        return false;
    }
    return true;
}

bool MessageStore::prepareAll() {
    auto make = [this](const char* sql) { return std::make_unique<Statement>(m_db, sql); };
    // OR IGNORE turns a collision with UNIQUE(room, recipient, id) into a completed no-op, which
    // put() reads as a duplicate.
    m_insert = make("INSERT OR IGNORE INTO messages(room, recipient, id, created_ms, size, body)"
                    " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    m_roomUsage = make("SELECT COUNT(*), COALESCE(SUM(size), 0) FROM messages WHERE room = ?1");
    // put() sets LIMIT to the room's message count, so every row of the room can be read, oldest
    // first.
    m_roomOldest =
        make("SELECT sequence, size FROM messages WHERE room = ?1 ORDER BY sequence LIMIT ?2");
    m_deleteSequence = make("DELETE FROM messages WHERE sequence = ?1");
    m_delete = make("DELETE FROM messages WHERE room = ?1 AND recipient = ?2 AND id = ?3");
    m_fetch = make("SELECT sequence, body FROM messages"
                   " WHERE room = ?1 AND recipient = ?2 AND sequence > ?3 AND created_ms >= ?4"
                   " ORDER BY sequence LIMIT ?5");
    m_count = make("SELECT COUNT(*) FROM messages WHERE room = ?1 AND recipient = ?2");
    m_binding = make("SELECT secret_sha256 FROM members WHERE room = ?1 AND role = ?2");
    m_bind = make("INSERT OR IGNORE INTO members(room, role, secret_sha256, last_seen_ms)"
                  " VALUES(?1, ?2, ?3, ?4)");
    // MAX keeps last_seen_ms from moving backwards when a call carries an older time.
    m_touch = make("UPDATE members SET last_seen_ms = MAX(last_seen_ms, ?3)"
                   " WHERE room = ?1 AND role = ?2");
    m_pruneMessages = make("DELETE FROM messages WHERE created_ms < ?1");
    // Deletes messages addressed to any member whose last visit is before the cutoff, whatever the
    // message's own age.
    m_pruneOrphans = make("DELETE FROM messages WHERE EXISTS (SELECT 1 FROM members m"
                          " WHERE m.room = messages.room AND m.role = messages.recipient"
                          " AND m.last_seen_ms < ?1)");
    m_pruneMembers = make("DELETE FROM members WHERE last_seen_ms < ?1");
    // The first statement that failed to prepare makes open() fail and close the database.
    for (const auto* s :
         {&m_insert, &m_roomUsage, &m_roomOldest, &m_deleteSequence, &m_delete, &m_fetch, &m_count,
          &m_binding, &m_bind, &m_touch, &m_pruneMessages, &m_pruneOrphans, &m_pruneMembers}) {
        if (!(*s)->isValid())
            return false;
    }
    return true;
}

// Statements are finalized before the connection closes, so sqlite3_close_v2 has nothing
// outstanding; a second close() does nothing.
void MessageStore::close() {
    m_insert.reset();
    m_roomUsage.reset();
    m_roomOldest.reset();
    m_deleteSequence.reset();
    m_delete.reset();
    m_fetch.reset();
    m_count.reset();
    m_binding.reset();
    m_bind.reset();
    m_touch.reset();
    m_pruneMessages.reset();
    m_pruneOrphans.reset();
    m_pruneMembers.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool MessageStore::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    logError("statement");
    return false;
}

void MessageStore::logError(const char* what) const {
    qCWarning(lcStore) << "sqlite" << what << "failed:" << sqlite3_errmsg(m_db);
}

MessageStore::PutResult MessageStore::put(const QString& room, char recipient, const QString& id,
                                          const QByteArray& body, qint64 nowMs,
                                          const Limits& limits) {
    PutResult result;
    // BEGIN IMMEDIATE takes the write lock before the insert, so no other writer changes the room
    // between the insert, the usage read and the deletions.
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return result;
    bool ok = false;
    {
        Use use(*m_insert);
        m_insert->bind(1, room).bind(2, recipient).bind(3, id).bind(4, nowMs);
        m_insert->bind(5, qint64(body.size())).bindBlob(6, body);
        ok = m_insert->step() == SQLITE_DONE;
        // A duplicate still counts as success and still goes through the room check below.
        result.duplicate = ok && sqlite3_changes(m_db) == 0;
    }
    qint64 count = 0;
    qint64 bytes = 0;
    if (ok) {
        Use use(*m_roomUsage);
        m_roomUsage->bind(1, room);
        ok = m_roomUsage->step() == SQLITE_ROW;
        count = m_roomUsage->int64(0);
        bytes = m_roomUsage->int64(1);
    }
    // With 1000 messages allowed and 1002 after the insert, the oldest rows are read and the loop
    // stops after two, count back at 1000 and their sizes taken off `bytes`. A body larger than
    // roomMaxBytes on its own keeps the loop going until it reaches that new row too.
    if (ok && (count > limits.roomMaxMessages || bytes > limits.roomMaxBytes)) {
        // Sequences are collected first and deleted only after the select's guard has reset it, so
        // no row is deleted while that query is still stepping.
        QList<qint64> doomed;
        {
            Use use(*m_roomOldest);
            m_roomOldest->bind(1, room).bind(2, count);
            while ((count > limits.roomMaxMessages || bytes > limits.roomMaxBytes) &&
                   m_roomOldest->step() == SQLITE_ROW) {
                doomed.append(m_roomOldest->int64(0));
                bytes -= m_roomOldest->int64(1);
                --count;
            }
        }
        for (qint64 sequence : doomed) {
            Use use(*m_deleteSequence);
            m_deleteSequence->bind(1, sequence);
            // After one failed delete the && skips stepping the rest, and the transaction is
            // rolled back below.
            ok = ok && m_deleteSequence->step() == SQLITE_DONE;
        }
        result.droppedOldest = int(doomed.size());
    }
    if (ok && exec("COMMIT")) {
        result.ok = true;
        return result;
    }
    // A failed step or COMMIT rolls back the whole put, insert and drops alike, and returns a
    // default result with ok, duplicate and droppedOldest cleared.
    logError("store");
    exec("ROLLBACK");
    return PutResult{};
}

// True only when a row matched, so an unknown id returns false without logging.
bool MessageStore::remove(const QString& room, char recipient, const QString& id) {
    if (!m_db)
        return false;
    Use use(*m_delete);
    m_delete->bind(1, room).bind(2, recipient).bind(3, id);
    if (m_delete->step() != SQLITE_DONE) {
        logError("delete");
        return false;
    }
    return sqlite3_changes(m_db) > 0;
}

QList<MessageStore::Stored> MessageStore::fetch(const QString& room, char recipient,
                                                qint64 afterSequence, qint64 notBeforeMs,
                                                int limit) {
    QList<Stored> out;
    if (!m_db)
        return out;
    Use use(*m_fetch);
    m_fetch->bind(1, room).bind(2, recipient).bind(3, afterSequence).bind(4, notBeforeMs);
    m_fetch->bind(5, qint64(limit));
    int rc;
    // After an error mid-way, the rows read so far are still returned.
    while ((rc = m_fetch->step()) == SQLITE_ROW)
        out.append(Stored{m_fetch->int64(0), m_fetch->blob(1)});
    if (rc != SQLITE_DONE)
        logError("fetch");
    return out;
}

int MessageStore::count(const QString& room, char recipient) {
    if (!m_db)
        return 0;
    Use use(*m_count);
    m_count->bind(1, room).bind(2, recipient);
    // A failed step reads as 0, the same as no messages.
    return m_count->step() == SQLITE_ROW ? int(m_count->int64(0)) : 0;
}

std::optional<QByteArray> MessageStore::boundDigest(const QString& room, char role) {
    if (!m_db)
        return std::nullopt;
    Use use(*m_binding);
    m_binding->bind(1, room).bind(2, role);
    if (m_binding->step() != SQLITE_ROW)
        return std::nullopt;
    return m_binding->blob(0);
}

bool MessageStore::bind(const QString& room, char role, const QByteArray& digest, qint64 nowMs) {
    if (!m_db)
        return false;
    Use use(*m_bind);
    m_bind->bind(1, room).bind(2, role).bindBlob(3, digest).bind(4, nowMs);
    if (m_bind->step() != SQLITE_DONE) {
        logError("bind");
        return false;
    }
    // Zero changes means a row for this room and role already existed: its digest and last-seen
    // time are kept and false is returned.
    return sqlite3_changes(m_db) > 0;
}

void MessageStore::touch(const QString& room, char role, qint64 nowMs) {
    if (!m_db)
        return;
    Use use(*m_touch);
    m_touch->bind(1, room).bind(2, role).bind(3, nowMs);
    if (m_touch->step() != SQLITE_DONE)
        logError("touch");
}

int MessageStore::pruneOlderThan(qint64 beforeMs) {
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return 0;
    int deleted = 0;
    bool ok = true;
    // Old messages go first, then those of stale members; the orphan delete must run before the
    // member rows it looks up are removed, or those messages would stay. Both counts add to
    // `deleted`; removed members are not counted.
    for (Statement* statement : {m_pruneMessages.get(), m_pruneOrphans.get()}) {
        Use use(*statement);
        statement->bind(1, beforeMs);
        ok = ok && statement->step() == SQLITE_DONE;
        deleted += sqlite3_changes(m_db);
    }
    {
        Use use(*m_pruneMembers);
        m_pruneMembers->bind(1, beforeMs);
        ok = ok && m_pruneMembers->step() == SQLITE_DONE;
    }
    // On any failure the whole prune is rolled back and 0 returned, so a partial prune is never
    // committed.
    if (ok && exec("COMMIT"))
        return deleted;
    logError("prune");
    exec("ROLLBACK");
    return 0;
}

} // namespace amarel
