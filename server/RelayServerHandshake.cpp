// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/BeastLink.h"
#include "server/RelayServer.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

#include <QPointer>

namespace amarel {
namespace {

// A client gets this long to send its request head and finish the handshake.
constexpr Milliseconds kHandshakeTimeout{10000};

} // namespace

// Completions for a connection no longer in m_upgrades (answered, moved or made a session) are
// ignored; a failure erases the entry, dropping the link and its deadline.
template <class Next> auto RelayServer::step(WsLink* key, const char* name, Next next) {
    return guarded([this, key, name, next = std::move(next)](const boost::system::error_code& ec) {
        if (!m_upgrades.count(key))
            return;
        if (ec) {
            qCDebug(lcServer) << name << "failed:" << ec.message().c_str();
            m_upgrades.erase(key);
        } else {
            next();
        }
    });
}

// Tracked before the first step so that the deadline also covers the TLS handshake; each
// completion leads to the next step: TLS, head read, judge.
void RelayServer::beginHandshake(std::shared_ptr<WsLink> link, int refuseWith) {
    WsLink* key = link.get();
    track(std::move(link), refuseWith);
    key->handshakeTls(step(key, "TLS handshake", [this, key] { readHead(key); }));
}

RelayServer::Upgrade& RelayServer::track(std::shared_ptr<WsLink> link, int refuseWith) {
    WsLink* key = link.get();
    Upgrade& upgrade = m_upgrades[key];
    upgrade.link = std::move(link);
    upgrade.refuseWith = refuseWith;
    // One deadline spans every stage from the TLS handshake to the WebSocket accept, 10 seconds in
    // all rather than per step.
    upgrade.deadline = m_clock.createTimer();
    upgrade.deadline->setSingleShot(true);
    // Cut off, the pending read or handshake fails, and its handler forgets the connection.
    upgrade.deadline->setCallback([key] { key->abort(); });
    upgrade.deadline->start(kHandshakeTimeout);
    return upgrade;
}

void RelayServer::readHead(WsLink* key) {
    m_upgrades.at(key).link->readHead(step(key, "request head read", [this, key] { judge(key); }));
}

// The checks run in a fixed order: a partial head goes back to reading, then a refusal decided at
// accept time, then a malformed or oversized head, the health check, the upgrade request, and last
// the loop that owns the room.
void RelayServer::judge(WsLink* key) {
    Upgrade& upgrade = m_upgrades.at(key);
    const RequestHead& head = upgrade.link->head;
    if (head.state() == RequestHead::State::incomplete) {
        readHead(key);
        return;
    }
    // Answered only once the head is in, so that the client reads the answer.
    if (upgrade.refuseWith != 0) {
        refuse(key, upgrade.refuseWith);
        return;
    }
    if (const int status = headRefusalStatus(head.state())) {
        refuse(key, status);
        return;
    }
    if (isHealthRequest(head.request())) {
        // Answered from what the store last said; the question asked now serves the next check.
        m_worker->probe();
        answer(key, healthResponse(healthFigures(), m_worker->isReachable()));
        return;
    }
    const UpgradeCheck check = checkUpgradeRequest(head.request());
    if (check.status != 0) {
        refuse(key, check.status);
        return;
    }
    RelayServer* owner = ownerOf(check.room.code);
    // moveTo returns false when the socket cannot leave this loop, and the room is then served
    // here.
    if (owner != this && moveTo(owner, key, check.room))
        return;
    admit(key, check.room);
}

// The registry answers later with a status; 0 means it now holds a place in the room for this
// member, which has to be released whenever the connection cannot use it.
void RelayServer::admit(WsLink* key, const RoomRequest& room) {
    m_rooms.admit(room.code, room.role, secretDigest(room.secret),
                  [this, alive = std::weak_ptr<bool>(m_alive), key, room,
                   weak = std::weak_ptr<WsLink>(m_upgrades.at(key).link)](int status) {
                      // The same connection still waiting: a new one may have its address.
                      const std::shared_ptr<WsLink> link = weak.lock();
                      const bool waiting = !alive.expired() && !m_stopping && link &&
                                           m_upgrades.count(key) && m_upgrades.at(key).link == link;
                      if (!waiting) {
                          // Only an admission (status 0) holds a place to release, and only while
                          // the registry still exists.
                          if (status == 0 && !alive.expired())
                              m_rooms.releaseHold(room.code);
                          return;
                      }
                      if (status != 0) {
                          qCInfo(lcServer).noquote() << "room" << roomTag(room.code) << "role"
                                                     << room.role << "refused with" << status;
                          refuse(key, status);
                          return;
                      }
                      // The room stays held while the connection lives, session or not.
                      link->whenGone([rooms = QPointer<RoomRegistry>(&m_rooms), code = room.code] {
                          if (rooms)
                              rooms->releaseHold(code);
                      });
                      // Only after the WebSocket accept completes does the connection become a
                      // Session.
                      link->accept(step(key, "WebSocket accept",
                                        [this, key, room] { onUpgraded(key, room); }));
                  });
}

void RelayServer::refuse(WsLink* key, int status) {
    qCInfo(lcServer) << "upgrade refused with status" << status;
    answer(key, httpRefusal(status));
}

// Erasing the entry drops the deadline and makes step() ignore any later completion for this key.
void RelayServer::answer(WsLink* key, HttpResponse response) {
    m_upgrades.at(key).link->answerAndClose(std::move(response));
    m_upgrades.erase(key);
}

void RelayServer::onUpgraded(WsLink* key, const RoomRequest& room) {
    // The link leaves the handshake table for the Session, which this server parents; a stop that
    // began in the meantime closes it instead.
    const std::shared_ptr<WsLink> link = std::move(m_upgrades.at(key).link);
    m_upgrades.erase(key);
    if (m_stopping) {
        link->close(kCloseGoingAway, {});
        return;
    }
    m_rooms.attach(
        new Session(link, room.code, room.role, m_config.queue, m_clock, &m_budget, this));
}

} // namespace amarel
