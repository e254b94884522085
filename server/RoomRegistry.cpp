// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RoomRegistry.h"

#include "protocol/Msg.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

#include <QLoggingCategory>
#include <functional>

// Below warning level nothing is printed by default, so the info lines about rooms show only when
// the category is enabled.
Q_LOGGING_CATEGORY(lcRooms, "amarel.server", QtWarningMsg)

namespace amarel {
namespace {

// Expired rooms are pruned once an hour, and once when the registry is made.
constexpr Milliseconds kPruneInterval{3600 * 1000};

} // namespace

// Any role other than 'a' maps to 'a': 'b' gives 'a', 'a' gives 'b'.
char RoomRegistry::otherRole(char role) {
    return role == 'a' ? 'b' : 'a';
}

QByteArray RoomRegistry::relayMessage(MsgType type, const std::function<void(Msg&)>& fill) {
    Msg msg(type);
    fill(msg);
    return msg.encode();
}
RoomRegistry::RoomRegistry(StoreWorker& store, StoreWorker::Poster poster, Limits limits,
                           Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_poster(std::move(poster))
    , m_limits(limits)
    , m_clock(clock)
    , m_limitLog(clock)
    , m_pruneTimer(clock.createTimer()) {
    m_pruneTimer->setCallback([this] { pruneExpired(); });
    m_pruneTimer->start(kPruneInterval);
    if (m_limits.idleTimeoutMs > 0) {
        m_idleTimer = clock.createTimer();
        m_idleTimer->setCallback([this] { sweepIdle(); });
        // Idle sessions are swept every third of the timeout, at least every millisecond: a 90000
        // ms timeout sweeps every 30000 ms, so a member is closed at most a third late.
        m_idleTimer->start(Milliseconds(qMax<qint64>(1, m_limits.idleTimeoutMs / 3)));
    }
    std::weak_ptr<int> life = m_life;
    // The store calls back through the poster; the weak life token keeps a late call from reaching
    // a registry already destroyed.
    m_store.addWantedHandler(m_poster, [this, life](const QString& room) {
        if (!life.expired())
            handOver(room);
    });
    pruneExpired();
}

RoomRegistry::~RoomRegistry() {
    // Cut before the members go, so that their destroyed handlers do not touch this half-destroyed
    // registry.
    for (Session* session : std::as_const(m_alive))
        disconnect(session, nullptr, this, nullptr);
}

qint64 RoomRegistry::nowMs() const {
    return m_clock.now().toMSecsSinceEpoch();
}

Session* RoomRegistry::member(const QString& room, char role) const {
    const auto it = m_rooms.constFind(room);
    if (it == m_rooms.cend())
        return nullptr;
    // Null both for a room not known and for an empty slot.
    return role == 'a' ? it->a.data() : it->b.data();
}

int RoomRegistry::memberCount() const {
    int count = 0;
    // Only open sessions count, so a session still closing is not a member here.
    for (const Room& room : m_rooms)
        count += int(room.a && room.a->isOpen()) + int(room.b && room.b->isOpen());
    return count;
}

Session* RoomRegistry::openPartner(const QString& room, char role) const {
    Session* partner = member(room, otherRole(role));
    return partner && partner->isOpen() ? partner : nullptr;
}

void RoomRegistry::attach(Session* session) {
    m_alive.insert(session);
    connect(session, &QObject::destroyed, this, [this, session] {
        m_alive.remove(session);
        m_feeds.remove(session);
        m_waitingPuts.remove(session);
        if (m_alive.isEmpty())
            Q_EMIT allSessionsGone();
    });
    connect(session, &Session::textReceived, this,
            [this, session](const QByteArray& utf8) { onText(session, utf8); });
    connect(session, &Session::binaryReceived, this,
            [this, session](const QByteArray& frame) { onBinary(session, frame); });
    connect(session, &Session::ended, this, [this, session] { onEnded(session); });
    connect(session, &Session::drained, this, [this, session] { feedStored(session); });

    const QString room = session->room();
    const char role = session->role();
    // A second connection for the same role replaces the first; its slot is cleared before the
    // close, so that onEnded for the older session finds the slot no longer its own and sends no
    // presence change.
    QPointer<Session> older = m_rooms[room].slot(role);
    if (older) {
        // The older session leaves without a presence change; what it still owed its member is
        // kept and reaches the new session below.
        m_rooms[room].slot(role) = nullptr;
        older->close(kCloseReplaced, QStringLiteral("replaced"));
        qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "role" << role
                                  << "connection replaced";
    }
    m_rooms[room].slot(role) = session;
    const qint64 now = nowMs();
    // The store's touch runs on its own thread, recording the member's last activity for expiry.
    m_store.run([room, role, now](MessageStore& store) { store.touch(room, role, now); });

    Session* partner = openPartner(room, role);
    session->sendText(
        relayMessage(MsgType::welcome, [&](Msg& m) { m.partnerOnline = partner != nullptr; }));
    // Acknowledgements kept while the member was away go out before the stored backlog is fed.
    deliverAcks(session);
    // The feed entry marks the backlog as still being read; while it exists new kept messages for
    // this member go through the store (see onText), and each drained signal asks for more.
    m_feeds.insert(session, Feed{});
    session->setNotifyDrained(true);
    feedStored(session);
    // The partner hears of the arrival only when it is not a replacement and the new session
    // survived the welcome and backlog.
    if (!older && partner && session->isOpen())
        partner->sendText(relayMessage(MsgType::presence, [](Msg& m) { m.online = true; }));
    qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "role" << role << "connected";
}

void RoomRegistry::onText(Session* session, const QByteArray& utf8) {
    if (utf8 == QByteArrayView(kPingText.data(), kPingText.size())) {
        const QByteArray pong(kPongText.data(), kPongText.size());
        // With no store call pending the pong goes out at once; otherwise it waits behind them so
        // that answers keep their order.
        if (m_asking == 0) {
            session->sendText(pong);
            return;
        }
        // Answers still owed from the store come first, as they would without the thread.
        QPointer<Session> guard(session);
        ask([](MessageStore&) { return true; },
            [guard, pong](bool) {
                if (guard && guard->isOpen())
                    guard->sendText(pong);
            });
        return;
    }
    // The relay's own words are not a member's to say: the partner would believe them.
    if (utf8 == QByteArrayView(kPongText.data(), kPongText.size()))
        return;
    const std::optional<Msg> msg = Msg::decode(utf8);
    // Text that fails to decode is treated as unknown and, at most, forwarded live below.
    const MsgType type = msg ? msg->type() : MsgType::unknown;
    if (isRelayOwnType(type))
        return;
    const QString room = session->room();
    const char role = session->role();
    const char other = otherRole(role);
    Session* partner = openPartner(room, role);
    // Only ids like the program's are kept or acknowledged: anything else would take store
    // space beside its limits. Refused before any store call.
    if (msg && msg->id && (type == MsgType::ack || msg->store == true) && !isKeptId(*msg->id)) {
        m_limitLog.reached("ids of kept messages and acknowledgements (64 bytes)");
        return;
    }
    // An ack removes the acknowledged message from the sender's own store and goes on to the
    // partner, or is kept for it when it cannot be delivered now.
    if (type == MsgType::ack && msg->id) {
        const QString id = *msg->id;
        m_store.run([room, role, id](MessageStore& store) { store.remove(room, role, id); });
        if (!partner || !partner->sendText(utf8, *msg->id))
            keepAck(room, other, *msg->id);
        return;
    }
    // Messages not marked for storing, or without an id, are only forwarded live and are lost when
    // the partner is absent.
    if (!msg || msg->store != true || !msg->id) {
        if (partner && !partner->sendText(utf8))
            m_limitLog.reached("--queue-bytes");
        return;
    }
    const QString& id = *msg->id;
    if (!partner) {
        keep(room, other, id, utf8);
        return;
    }
    // Kept until the recipient acknowledges it, even when it goes out at once: a link that
    // died silently swallows what was written to it.
    if (m_feeds.contains(partner) || m_waitingPuts.value(partner) > 0) {
        // The partner's backlog is still being read from the store: the new message joins it
        // there, behind what is older.
        forwardKept(partner, room, id, utf8);
        return;
    }
    // Live forwarding does not wait for the store.
    if (!partner->sendText(utf8, id)) {
        // The partner could not take it and was closed: it counts as absent now.
        m_limitLog.reached("--queue-bytes");
        keep(room, other, id, utf8);
        return;
    }
    // The copy kept until acknowledged; its result is not needed, since the message already went
    // out.
    put(room, other, id, utf8, [](const MessageStore::PutResult&) {});
}

void RoomRegistry::forwardKept(Session* partner, const QString& room, const QString& id,
                               const QByteArray& utf8) {
    // Counts this partner's puts still in flight, so later messages also take the store path and
    // keep their order.
    ++m_waitingPuts[partner];
    QPointer<Session> guard(partner);
    const char recipient = partner->role();
    put(room, recipient, id, utf8,
        [this, guard, room, recipient, id, utf8](const MessageStore::PutResult& kept) {
            if (guard) {
                auto it = m_waitingPuts.find(guard);
                if (it != m_waitingPuts.end() && --*it <= 0)
                    m_waitingPuts.erase(it);
            }
            if (guard && guard->isOpen()) {
                // A new message kept while the feed still runs is left for the feed; a duplicate,
                // or one the store did not keep, is sent directly, without a store id when it was
                // not kept.
                if (kept.ok && !kept.duplicate && m_feeds.contains(guard))
                    return; // the feed's next read brings it, in order
                if (guard->sendText(utf8, kept.ok ? id : QString()))
                    return;
                m_limitLog.reached("--queue-bytes");
            }
            if (kept.ok)
                answerStored(room, recipient, id);
        });
}

void RoomRegistry::onBinary(Session* session, const QByteArray& frame) {
    // Binary frames go only to an open partner and are never kept.
    if (Session* partner = openPartner(session->room(), session->role()))
        partner->sendBinary(frame);
}

void RoomRegistry::onEnded(Session* session) {
    const QString room = session->room();
    const char role = session->role();
    m_feeds.remove(session);
    bool wasMember = false;
    auto it = m_rooms.find(room);
    // The slot is cleared only if it still holds this session, so a replaced session ending does
    // not unseat its successor.
    if (it != m_rooms.end() && it->slot(role) == session) {
        it->slot(role) = nullptr;
        wasMember = true;
    }
    const qint64 now = nowMs();
    m_store.run([room, role, now](MessageStore& store) { store.touch(room, role, now); });
    // What never reached the socket is kept like what was sent while the member was away.
    for (const SendQueue::Item& item : session->takeUnsentKept()) {
        const std::optional<Msg> msg = Msg::decode(item.payload);
        if (msg && msg->type() == MsgType::ack)
            keepAck(room, role, item.storeId);
        else
            keep(room, role, item.storeId, item.payload);
    }
    if (wasMember) {
        if (Session* partner = openPartner(room, role))
            partner->sendText(relayMessage(MsgType::presence, [](Msg& m) { m.online = false; }));
        qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "role" << role << "left";
    }
    it = m_rooms.find(room);
    // The room entry goes once both slots are empty.
    if (it != m_rooms.end() && !it->a && !it->b)
        m_rooms.erase(it);
}

void RoomRegistry::closeAll() {
    // A copy, since closing may lead to sessions being destroyed and their destroyed handlers
    // removing them from m_alive.
    const QList<Session*> sessions(m_alive.cbegin(), m_alive.cend());
    for (Session* session : sessions)
        session->close(kCloseGoingAway, QStringLiteral("relay stopping"));
}

void RoomRegistry::sweepIdle() {
    const qint64 now = nowMs();
    const QList<Session*> sessions(m_alive.cbegin(), m_alive.cend());
    for (Session* session : sessions) {
        if (!session->isOpen())
            continue;
        // With a 90000 ms timeout a session quiet for 50000 ms is pinged and one quiet for 95000
        // ms is closed as idle.
        const qint64 quiet = now - session->lastActivityMs();
        if (quiet >= m_limits.idleTimeoutMs)
            session->close(kCloseIdle, QStringLiteral("idle"));
        else if (quiet >= m_limits.idleTimeoutMs / 2)
            session->ping();
    }
}

} // namespace amarel
