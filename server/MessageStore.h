#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

namespace amarel {

// Messages kept for an absent member and the secret digest bound to each member, in SQLite.
// Only prepared statements touch the database; room codes and ids are bound values.
class MessageStore {
public:
    struct Limits {
        int roomMaxMessages = 1000;
        qint64 roomMaxBytes = 64 * 1024 * 1024;
    };
    struct Stored {
        qint64 sequence = 0;
        QByteArray body;
    };
    struct PutResult {
        bool ok = false;
        bool duplicate = false; // a message with this id was already kept for this member
        int droppedOldest = 0;  // older messages of the room dropped to stay within the limits
    };

    MessageStore();
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    // Creates the file and its folder when missing. ":memory:" keeps nothing on disk.
    bool open(const QString& path, QString* error = nullptr);
    // Finishes pending writes (the write-ahead log is folded into the file) and closes.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    PutResult put(const QString& room, char recipient, const QString& id, const QByteArray& body,
                  qint64 nowMs, const Limits& limits);
    bool remove(const QString& room, char recipient, const QString& id);
    // The member's messages after `afterSequence` and created at or after `notBeforeMs`, oldest
    // first.
    QList<Stored> fetch(const QString& room, char recipient, qint64 afterSequence,
                        qint64 notBeforeMs, int limit);
    int count(const QString& room, char recipient);

    std::optional<QByteArray> boundDigest(const QString& room, char role);
    bool bind(const QString& room, char role, const QByteArray& digest, qint64 nowMs);
    void touch(const QString& room, char role, qint64 nowMs);

    // Deletes messages created before `beforeMs`, and members not seen since then together with
    // what is kept for them. Returns the number of messages deleted.
    int pruneOlderThan(qint64 beforeMs);

private:
    class Statement;
    bool exec(const char* sql);
    bool prepareAll();
    void logError(const char* what) const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<Statement> m_roomUsage;
    std::unique_ptr<Statement> m_roomOldest;
    std::unique_ptr<Statement> m_deleteSequence;
    std::unique_ptr<Statement> m_delete;
    std::unique_ptr<Statement> m_fetch;
    std::unique_ptr<Statement> m_count;
    std::unique_ptr<Statement> m_binding;
    std::unique_ptr<Statement> m_bind;
    std::unique_ptr<Statement> m_touch;
    std::unique_ptr<Statement> m_pruneMessages;
    std::unique_ptr<Statement> m_pruneOrphans;
    std::unique_ptr<Statement> m_pruneMembers;
};

} // namespace amarel
