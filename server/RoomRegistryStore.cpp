// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The registry's side that faces the store: admission against the bound secrets and the room's
// lease, messages kept for an absent member and fed back to it, acknowledgements, expiry.
#include "server/RoomRegistry.h"

#include "protocol/Msg.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

namespace amarel {
namespace {

// Kept messages are read from the store this many at a time, as the queue empties.
constexpr int kFeedBatch = 16;

} // namespace

void RoomRegistry::handOver(const QString& room) {
    const auto it = m_rooms.constFind(room);
    if (it == m_rooms.cend())
        return;
    // Another relay was asked for this room: the balancer sends its members there now (this
    // relay came back, or a health check flapped). Both leave, so that they meet again there;
    // the lease is given back once their connections are gone.
    qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "handed over to another relay";
    const QList<QPointer<Session>> members{it->a, it->b};
    for (const QPointer<Session>& session : members) {
        if (session)
            session->close(kCloseGoingAway, QStringLiteral("room moves to another relay"));
    }
}

void RoomRegistry::admit(const QString& room, char role, const QByteArray& digest,
                         std::function<void(int status)> done) {
    // Held from now on, so that a member leaving meanwhile does not give the lease back.
    ++m_holds[room];
    const qint64 now = nowMs();
    ask(
        [=](MessageStore& store) {
            std::optional<QByteArray> bound = store.boundDigest(room, role);
            if (!store.isReachable())
                return 503;
            if (bound && !digestsEqual(*bound, digest))
                return 403;
            // Another relay serves this room: the member's back-off brings it back, by then
            // through the relay that does.
            if (!store.takeLease(room))
                return 503;
            if (!bound) {
                // Two first connections with different secrets: the later one loses here.
                store.bind(room, role, digest, now);
                bound = store.boundDigest(room, role);
                if (!bound)
                    return 503;
                if (!digestsEqual(*bound, digest))
                    return 403;
            }
            return 0;
        },
        [this, room, done = std::move(done)](int status) {
            if (status != 0)
                releaseHold(room);
            done(status);
        });
}

void RoomRegistry::releaseHold(const QString& room) {
    auto it = m_holds.find(room);
    if (it == m_holds.end() || --*it > 0)
        return;
    m_holds.erase(it);
    m_store.run([room](MessageStore& store) { store.releaseLease(room); });
}

void RoomRegistry::feedStored(Session* session) {
    const auto it = m_feeds.find(session);
    if (it == m_feeds.end() || it->running || !session->isOpen() || !session->hasRoomForText())
        return; // drained() brings it back once the queue has room
    it->running = true;
    const QString room = session->room();
    const char role = session->role();
    const qint64 cursor = it->cursor;
    const qint64 notBefore = nowMs() - m_limits.maxAgeMs;
    QPointer<Session> guard(session);
    ask([=](MessageStore& store) { return store.fetch(room, role, cursor, notBefore, kFeedBatch); },
        [this, guard](const QList<MessageStore::Stored>& batch) {
            if (guard)
                onFetched(guard, batch);
        });
}

void RoomRegistry::onFetched(Session* session, const QList<MessageStore::Stored>& batch) {
    auto it = m_feeds.find(session);
    if (it == m_feeds.end())
        return;
    if (batch.isEmpty()) {
        // All read (or the store did not answer: the rest waits for the next connection).
        m_feeds.erase(it);
        session->setNotifyDrained(false);
        return;
    }
    qint64 cursor = it->cursor;
    for (const MessageStore::Stored& stored : batch) {
        if (!session->isOpen() || !session->hasRoomForText() || !session->sendText(stored.body))
            break;
        cursor = stored.sequence;
    }
    // Still marked running while sending: drained() may come back in between.
    it = m_feeds.find(session);
    if (it == m_feeds.end())
        return;
    it->cursor = cursor;
    it->running = false;
    feedStored(session);
}

void RoomRegistry::put(const QString& room, char recipient, const QString& id,
                       const QByteArray& body,
                       std::function<void(const MessageStore::PutResult&)> done) {
    const qint64 now = nowMs();
    const MessageStore::Limits limits = m_limits.store;
    ask([=](MessageStore& store) { return store.put(room, recipient, id, body, now, limits); },
        [this, done = std::move(done)](const MessageStore::PutResult& result) {
            if (result.refusal == MessageStore::Refusal::roomFull)
                m_limitLog.reached("--room-max-messages or --room-max-bytes");
            else if (result.refusal == MessageStore::Refusal::storeFull)
                m_limitLog.reached("--store-max-bytes");
            done(result);
        });
}

void RoomRegistry::keep(const QString& room, char recipient, const QString& id,
                        const QByteArray& body) {
    // Refused for space, or the store did not answer: no "stored", so the sender keeps the
    // message and offers it again.
    put(room, recipient, id, body, [this, room, recipient, id](const MessageStore::PutResult& r) {
        if (r.ok)
            answerStored(room, recipient, id);
    });
}

void RoomRegistry::answerStored(const QString& room, char recipient, const QString& id) {
    if (Session* sender = openPartner(room, recipient))
        sender->sendText(relayMessage(MsgType::stored, [&](Msg& m) { m.id = id; }));
}

void RoomRegistry::keepAck(const QString& room, char recipient, const QString& id) {
    const qint64 now = nowMs();
    const MessageStore::Limits limits = m_limits.store;
    ask([=](MessageStore& store) { return store.keepAck(room, recipient, id, now, limits); },
        [this](const MessageStore::PutResult& result) {
            if (result.refusal == MessageStore::Refusal::roomFull)
                m_limitLog.reached("--room-max-messages or --room-max-bytes (acknowledgements)");
            else if (result.refusal == MessageStore::Refusal::storeFull)
                m_limitLog.reached("--store-max-bytes (acknowledgements)");
        });
}

void RoomRegistry::deliverAcks(Session* session) {
    const QString room = session->room();
    const char role = session->role();
    QPointer<Session> guard(session);
    ask([=](MessageStore& store) { return store.takeAcks(room, role); },
        [this, guard, room, role](const QStringList& ids) {
            for (qsizetype i = 0; i < ids.size(); ++i) {
                const QString& id = ids[i];
                if (guard && guard->isOpen() &&
                    guard->sendText(relayMessage(MsgType::ack, [&](Msg& m) { m.id = id; }), id))
                    continue;
                // Gone meanwhile or closed now: what was not queued is kept again.
                for (qsizetype j = i; j < ids.size(); ++j)
                    keepAck(room, role, ids[j]);
                break;
            }
        });
}

void RoomRegistry::pruneExpired() {
    const qint64 now = nowMs();
    QList<QPair<QString, char>> present;
    for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it) {
        if (it->a)
            present.append({it.key(), 'a'});
        if (it->b)
            present.append({it.key(), 'b'});
    }
    const qint64 before = now - m_limits.maxAgeMs;
    m_store.run([present, now, before](MessageStore& store) {
        for (const auto& [room, role] : present)
            store.touch(room, role, now);
        const int deleted = store.pruneOlderThan(before);
        if (deleted > 0)
            qCInfo(lcRooms) << deleted << "kept messages expired";
    });
}

} // namespace amarel
