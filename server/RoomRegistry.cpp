#include "server/RoomRegistry.h"

#include "protocol/Msg.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

#include <QLoggingCategory>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcRooms)
Q_LOGGING_CATEGORY(lcRooms, "amarel.server", QtWarningMsg)

namespace amarel {
namespace {

constexpr Milliseconds kPruneInterval{3600 * 1000};
// Kept messages are read from the store this many at a time, as the queue empties.
constexpr int kFeedBatch = 16;

char otherRole(char role) {
    return role == 'a' ? 'b' : 'a';
}

QByteArray relayMessage(MsgType type, const std::function<void(Msg&)>& fill) {
    Msg msg(type);
    fill(msg);
    return msg.encode();
}

} // namespace

RoomRegistry::RoomRegistry(MessageStore& store, Limits limits, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_limits(limits)
    , m_clock(clock)
    , m_limitLog(clock)
    , m_pruneTimer(clock.createTimer()) {
    m_pruneTimer->setCallback([this] { pruneExpired(); });
    m_pruneTimer->start(kPruneInterval);
    if (m_limits.idleTimeoutMs > 0) {
        m_idleTimer = clock.createTimer();
        m_idleTimer->setCallback([this] { sweepIdle(); });
        m_idleTimer->start(Milliseconds(qMax<qint64>(1, m_limits.idleTimeoutMs / 3)));
    }
    pruneExpired();
}

RoomRegistry::~RoomRegistry() {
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
    return role == 'a' ? it->a.data() : it->b.data();
}

int RoomRegistry::memberCount() const {
    int count = 0;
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
    QPointer<Session> older = m_rooms[room].slot(role);
    if (older) {
        // The older session leaves without a presence change; what it still owed its member is
        // kept and reaches the new session below.
        m_rooms[room].slot(role) = nullptr;
        older->close(closeCode::replaced, QStringLiteral("replaced"));
        qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "role" << role
                                  << "connection replaced";
    }
    m_rooms[room].slot(role) = session;
    m_store.touch(room, role, nowMs());

    Session* partner = openPartner(room, role);
    session->sendText(
        relayMessage(MsgType::welcome, [&](Msg& m) { m.partnerOnline = partner != nullptr; }));
    deliverAcks(session);
    m_feeds.insert(session, Feed{});
    session->setNotifyDrained(true);
    feedStored(session);
    if (!older && partner && session->isOpen())
        partner->sendText(relayMessage(MsgType::presence, [](Msg& m) { m.online = true; }));
    qCInfo(lcRooms).noquote() << "room" << roomTag(room) << "role" << role << "connected";
}

void RoomRegistry::feedStored(Session* session) {
    auto it = m_feeds.find(session);
    if (it == m_feeds.end() || it->running)
        return;
    it->running = true;
    qint64 cursor = it->cursor;
    bool done = false;
    while (!done && session->isOpen() && session->hasRoomForText()) {
        const QList<MessageStore::Stored> batch = m_store.fetch(
            session->room(), session->role(), cursor, nowMs() - m_limits.maxAgeMs, kFeedBatch);
        done = batch.isEmpty();
        for (const MessageStore::Stored& stored : batch) {
            if (!session->hasRoomForText() || !session->sendText(stored.body))
                break;
            cursor = stored.sequence;
        }
    }
    it = m_feeds.find(session);
    if (it == m_feeds.end())
        return;
    if (done) {
        m_feeds.erase(it);
        session->setNotifyDrained(false);
        return;
    }
    it->cursor = cursor;
    it->running = false;
}

void RoomRegistry::onText(Session* session, const QByteArray& utf8) {
    if (utf8 == QByteArrayView(kPingText.data(), kPingText.size())) {
        session->sendText(QByteArray(kPongText.data(), kPongText.size()));
        return;
    }
    // The relay's own words are not a member's to say: the partner would believe them.
    if (utf8 == QByteArrayView(kPongText.data(), kPongText.size()))
        return;
    const std::optional<Msg> msg = Msg::decode(utf8);
    const MsgType type = msg ? msg->type() : MsgType::unknown;
    if (isRelayOwnType(type))
        return;
    const QString room = session->room();
    const char role = session->role();
    const char other = otherRole(role);
    Session* partner = openPartner(room, role);
    if (type == MsgType::ack && msg->id) {
        m_store.remove(room, role, *msg->id);
        if (!partner || !partner->sendText(utf8, *msg->id))
            keepAck(room, other, *msg->id);
        return;
    }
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
    const MessageStore::PutResult kept = put(room, other, id, utf8);
    // While the partner's backlog is still being read from the store, the new message waits
    // there behind it.
    if (kept.ok && !kept.duplicate && m_feeds.contains(partner))
        return;
    if (partner->sendText(utf8, kept.ok ? id : QString()))
        return;
    // The partner could not take it and was closed: it counts as absent now.
    m_limitLog.reached("--queue-bytes");
    if (kept.ok)
        answerStored(room, other, id);
}

void RoomRegistry::onBinary(Session* session, const QByteArray& frame) {
    if (Session* partner = openPartner(session->room(), session->role()))
        partner->sendBinary(frame);
}

MessageStore::PutResult RoomRegistry::put(const QString& room, char recipient, const QString& id,
                                          const QByteArray& body) {
    const MessageStore::PutResult result =
        m_store.put(room, recipient, id, body, nowMs(), m_limits.store);
    if (result.refusal == MessageStore::Refusal::roomFull)
        m_limitLog.reached("--room-max-messages or --room-max-bytes");
    else if (result.refusal == MessageStore::Refusal::storeFull)
        m_limitLog.reached("--store-max-bytes");
    return result;
}

void RoomRegistry::keep(const QString& room, char recipient, const QString& id,
                        const QByteArray& body) {
    // Refused for space: no "stored", so the sender keeps the message and offers it again.
    if (put(room, recipient, id, body).ok)
        answerStored(room, recipient, id);
}

void RoomRegistry::answerStored(const QString& room, char recipient, const QString& id) {
    if (Session* sender = openPartner(room, recipient))
        sender->sendText(relayMessage(MsgType::stored, [&](Msg& m) { m.id = id; }));
}

void RoomRegistry::keepAck(const QString& room, char recipient, const QString& id) {
    if (!m_store.keepAck(room, recipient, id, nowMs(), m_limits.store.roomMaxMessages))
        m_limitLog.reached("kept acknowledgements per member (--room-max-messages)");
}

void RoomRegistry::deliverAcks(Session* session) {
    for (const QString& id : m_store.takeAcks(session->room(), session->role())) {
        if (!session->sendText(relayMessage(MsgType::ack, [&](Msg& m) { m.id = id; }), id))
            break; // closed; what it did not take was kept again as it ended
    }
}

void RoomRegistry::onEnded(Session* session) {
    const QString room = session->room();
    const char role = session->role();
    m_feeds.remove(session);
    bool wasMember = false;
    auto it = m_rooms.find(room);
    if (it != m_rooms.end() && it->slot(role) == session) {
        it->slot(role) = nullptr;
        wasMember = true;
    }
    m_store.touch(room, role, nowMs());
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
    if (it != m_rooms.end() && !it->a && !it->b)
        m_rooms.erase(it);
}

void RoomRegistry::closeAll() {
    const QList<Session*> sessions(m_alive.cbegin(), m_alive.cend());
    for (Session* session : sessions)
        session->close(closeCode::goingAway, QStringLiteral("relay stopping"));
}

void RoomRegistry::pruneExpired() {
    const qint64 now = nowMs();
    for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it) {
        if (it->a)
            m_store.touch(it.key(), 'a', now);
        if (it->b)
            m_store.touch(it.key(), 'b', now);
    }
    const int deleted = m_store.pruneOlderThan(now - m_limits.maxAgeMs);
    if (deleted > 0)
        qCInfo(lcRooms) << deleted << "kept messages expired";
}

void RoomRegistry::sweepIdle() {
    const qint64 now = nowMs();
    const QList<Session*> sessions(m_alive.cbegin(), m_alive.cend());
    for (Session* session : sessions) {
        if (!session->isOpen())
            continue;
        const qint64 quiet = now - session->lastActivityMs();
        if (quiet >= m_limits.idleTimeoutMs)
            session->close(closeCode::idle, QStringLiteral("idle"));
        else if (quiet >= m_limits.idleTimeoutMs / 2)
            session->ping();
    }
}

} // namespace amarel
