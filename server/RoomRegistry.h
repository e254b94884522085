// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "protocol/MsgType.h"
#include "server/LimitLog.h"
#include "server/MessageStore.h"
#include "server/StoreWorker.h"

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcRooms)

namespace amarel {

class Session;
struct Msg;

// The rooms and their two members, and what happens to each message: forwarded to the other
// member, kept for it, or answered by the relay itself (RoomRegistry.cpp); what it asks of the
// store is in RoomRegistryStore.cpp.
class RoomRegistry : public QObject {
    Q_OBJECT
public:
    struct Limits {
        MessageStore::Limits store;
        qint64 maxAgeMs = 30LL * 24 * 3600 * 1000;
        // A connection silent this long is pinged at half of it and closed at the end; 0 never.
        qint64 idleTimeoutMs = 90 * 1000;
    };

    // Every store call goes through `store`; its answers come back through `poster`, on the
    // thread this registry lives on.
    RoomRegistry(StoreWorker& store, StoreWorker::Poster poster, Limits limits,
                 Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~RoomRegistry() override;

    // Decides whether a member may connect: its secret against the one bound to its role (the
    // first one seen is bound), then the room's lease. `done` gets 0 to go on, or the HTTP
    // status to refuse with. On 0 the caller holds the room for that connection and calls
    // releaseHold() once when the connection is gone, whatever became of it.
    void admit(const QString& room, char role, const QByteArray& digest,
               std::function<void(int status)> done);
    void releaseHold(const QString& room);

    // Makes `session` the member of its role in its room (its secret is already checked); an
    // older session of that role is closed without the other member seeing a change.
    void attach(Session* session);

    Session* member(const QString& room, char role) const;
    int roomCount() const { return int(m_rooms.size()); }
    // Members connected and not closing, all rooms together.
    int memberCount() const;
    // Sessions not yet destroyed, including those still closing.
    int sessionCount() const { return int(m_alive.size()); }

    // Closes every member with "going away"; what they were still owed stays kept.
    void closeAll();
    // Deletes what is older than the age limit; runs at start and every hour.
    void pruneExpired();

Q_SIGNALS:
    void allSessionsGone();

private:
    struct Room {
        QPointer<Session> a;
        QPointer<Session> b;
        QPointer<Session>& slot(char role) { return role == 'a' ? a : b; }
    };

    void handOver(const QString& room);
    void onText(Session* session, const QByteArray& utf8);
    void onBinary(Session* session, const QByteArray& frame);
    void onEnded(Session* session);
    Session* openPartner(const QString& room, char role) const;
    // Runs `job` on the store's thread; `done` gets its result here, unless the registry is gone.
    template <class Job, class Done> void ask(Job job, Done done);
    static char otherRole(char role);
    static QByteArray relayMessage(MsgType type, const std::function<void(Msg&)>& fill);
    void put(const QString& room, char recipient, const QString& id, const QByteArray& body,
             std::function<void(const MessageStore::PutResult&)> done);
    void forwardKept(Session* partner, const QString& room, const QString& id,
                     const QByteArray& utf8);
    void onFetched(Session* session, const QList<MessageStore::Stored>& batch);
    // Keeps a message for an absent recipient and tells the sender it was "stored".
    void keep(const QString& room, char recipient, const QString& id, const QByteArray& body);
    void answerStored(const QString& room, char recipient, const QString& id);
    void keepAck(const QString& room, char recipient, const QString& id);
    void deliverAcks(Session* session);
    void feedStored(Session* session);
    void sweepIdle();
    qint64 nowMs() const;

    StoreWorker& m_store;
    StoreWorker::Poster m_poster;
    // Answers that arrive after the registry is gone are dropped.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    // Store calls whose answer has not come back yet.
    int m_asking = 0;
    Limits m_limits;
    Clock& m_clock;
    LimitLog m_limitLog;
    QHash<QString, Room> m_rooms;
    struct Feed {
        qint64 cursor = 0;
        bool running = false;
    };
    QHash<Session*, Feed> m_feeds;
    // Kept messages for a member that wait for the store before they go out, in order.
    QHash<Session*, int> m_waitingPuts;
    // Connections admitted or attached per room; the lease is given back at zero.
    QHash<QString, int> m_holds;
    QSet<Session*> m_alive;
    std::unique_ptr<Timer> m_pruneTimer;
    std::unique_ptr<Timer> m_idleTimer;
};

template <class Job, class Done> void RoomRegistry::ask(Job job, Done done) {
    std::weak_ptr<int> life = m_life;
    ++m_asking;
    m_store.call(m_poster, std::move(job),
                 [this, life, done = std::move(done)](const auto& result) {
                     if (life.expired())
                         return;
                     --m_asking;
                     done(result);
                 });
}

} // namespace amarel
