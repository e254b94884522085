// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace amarel {

// Text read back as it was stored: a leading U+FEFF is part of it (QString::fromUtf8 drops it as
// a byte-order mark, so an id that began with one came back as another id).
inline QString storedText(QByteArrayView utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// The longest id a message or an acknowledgement is kept under. The program's ids are UUID
// strings of 36 characters; a longer id would take store space beside the byte limits.
inline constexpr qsizetype kMaxKeptIdBytes = 64;

// An id the relay keeps things under: 1 to 64 visible ASCII characters (one byte each).
inline bool isKeptId(QStringView id) {
    if (id.isEmpty() || id.size() > kMaxKeptIdBytes)
        return false;
    for (const QChar c : id) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Messages kept for an absent member, the acknowledgements waiting for one, and the secret
// digest bound to each member. One instance is used from one thread at a time.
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

    virtual ~MessageStore() = default;

    virtual bool isOpen() const = 0;
    // Finishes pending writes and closes.
    virtual void close() = 0;
    // False while the database cannot be reached; every call then fails.
    virtual bool isReachable() const { return isOpen(); }
    // Tries to reach the database again after a failure; true when it answers.
    virtual bool reconnect() { return isOpen(); }
    // Asks the database whether it answers; the answer is also what isReachable() says next.
    virtual bool check() { return isReachable(); }

    // Keeps a message unless it would take its room or the whole store over a limit: what was
    // kept is never dropped to make space.
    virtual PutResult put(const QString& room, char recipient, const QString& id,
                          const QByteArray& body, qint64 nowMs, const Limits& limits) = 0;
    virtual bool remove(const QString& room, char recipient, const QString& id) = 0;
    // Bytes of all kept messages and acknowledgements (an acknowledgement counts its id).
    virtual qint64 totalBytes() const = 0;

    // Acknowledgements waiting for a member who was away, one per id, at most
    // `limits.roomMaxMessages` each; their ids count in the room's and the store's bytes. A
    // duplicate is ok.
    virtual PutResult keepAck(const QString& room, char recipient, const QString& id, qint64 nowMs,
                              const Limits& limits) = 0;
    // The member's waiting acknowledgements, oldest first; they are no longer kept.
    virtual QStringList takeAcks(const QString& room, char recipient) = 0;
    // The member's messages after `afterSequence` and created at or after `notBeforeMs`, oldest
    // first.
    virtual QList<Stored> fetch(const QString& room, char recipient, qint64 afterSequence,
                                qint64 notBeforeMs, int limit) = 0;
    virtual int count(const QString& room, char recipient) = 0;

    virtual std::optional<QByteArray> boundDigest(const QString& room, char role) = 0;
    virtual bool bind(const QString& room, char role, const QByteArray& digest, qint64 nowMs) = 0;
    virtual void touch(const QString& room, char role, qint64 nowMs) = 0;

    // Deletes messages and acknowledgements created before `beforeMs`, and members not seen
    // since then together with what is kept for them. Returns the number of messages deleted.
    virtual int pruneOlderThan(qint64 beforeMs) = 0;

    // The right to serve a room, exclusive among the relays sharing this store; a store only
    // one relay uses always grants it. Taking a lease already held succeeds.
    virtual bool takeLease(const QString& room) {
        Q_UNUSED(room);
        return isOpen();
    }
    virtual void releaseLease(const QString& room) { Q_UNUSED(room); }
    // Rooms this relay should let go since the last call: another relay was asked to serve
    // them (the balancer now sends their members there), or their lease was lost.
    virtual QStringList wantedRooms() { return {}; }
    // A descriptor that becomes readable when wantedRooms() may have news; -1 when never.
    virtual int wantedSocket() const { return -1; }
};

} // namespace amarel
