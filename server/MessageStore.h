#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct sqlite3;

namespace amarel {
class SqlStatement;
}

namespace amarel {

// Messages kept for an absent member and the secret digest bound to each member, in SQLite.
// Only prepared statements touch the database; room codes and ids are bound values.
class MessageStore {
public:
    struct Limits {
        int roomMaxMessages = 1000;
        qint64 roomMaxBytes = 64 * 1024 * 1024;
        // A room whose recipient has never connected keeps at most this much.
        qint64 unpairedRoomMaxBytes = 1024 * 1024;
        // Everything kept, all rooms together.
        qint64 totalMaxBytes = 1024LL * 1024 * 1024;
    };
    struct Stored {
        qint64 sequence = 0;
        QByteArray body;
    };
    enum class Refusal { none, roomFull, storeFull, failed };
    struct PutResult {
        bool ok = false;
        bool duplicate = false; // a message with this id was already kept for this member
        Refusal refusal = Refusal::none;
    };

    MessageStore();
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    // Creates the file and its folder when missing, readable by the owner only. ":memory:"
    // keeps nothing on disk.
    bool open(const QString& path, QString* error = nullptr);
    // Finishes pending writes (the write-ahead log is folded into the file) and closes.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Keeps a message unless it would take its room or the whole store over a limit: what was
    // kept is never dropped to make space.
    PutResult put(const QString& room, char recipient, const QString& id, const QByteArray& body,
                  qint64 nowMs, const Limits& limits);
    bool remove(const QString& room, char recipient, const QString& id);
    // Bytes of all kept messages.
    qint64 totalBytes() const { return m_totalBytes; }

    // Acknowledgements waiting for a member who was away, one per id and at most `max` each.
    bool keepAck(const QString& room, char recipient, const QString& id, qint64 nowMs, int max);
    // The member's waiting acknowledgements, oldest first; they are no longer kept.
    QStringList takeAcks(const QString& room, char recipient);
    // The member's messages after `afterSequence` and created at or after `notBeforeMs`, oldest
    // first.
    QList<Stored> fetch(const QString& room, char recipient, qint64 afterSequence,
                        qint64 notBeforeMs, int limit);
    int count(const QString& room, char recipient);

    std::optional<QByteArray> boundDigest(const QString& room, char role);
    bool bind(const QString& room, char role, const QByteArray& digest, qint64 nowMs);
    void touch(const QString& room, char role, qint64 nowMs);

    // Deletes messages and acknowledgements created before `beforeMs`, and members not seen
    // since then together with what is kept for them. Returns the number of messages deleted.
    int pruneOlderThan(qint64 beforeMs);

private:
    bool exec(const char* sql);
    bool prepareAll();
    void logError(const char* what) const;
    qint64 sumOfSizes();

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
