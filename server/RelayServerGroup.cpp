// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/BeastLink.h"
#include "server/RelayServer.h"

#include <boost/asio/post.hpp>
#include <unistd.h>

namespace amarel {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// With no group, or a group of one loop, every room stays on this loop; otherwise the room code's
// hash modulo the loop count picks the slot, so every loop names the same owner for a code: a hash
// of 10 over 4 loops gives slot 2.
RelayServer* RelayServer::ownerOf(const QString& room) const {
    if (!m_group || m_group->servers.size() < 2)
        return const_cast<RelayServer*>(this);
    return m_group->servers[qHash(room) % m_group->servers.size()];
}

bool RelayServer::moveTo(RelayServer* owner, WsLink* key, const RoomRequest& room) {
    Upgrade& upgrade = m_upgrades.at(key);
    tcp protocol = tcp::v4();
    // releaseSocket hands over the descriptor and reports its protocol into `protocol`; a negative
    // result makes the caller admit the room on this loop.
    const int fd = upgrade.link->releaseSocket(protocol);
    // TLS stays where its handshake was made; its room is then served by this loop.
    if (fd < 0)
        return false;
    // Taken before the entry is erased below, since the link and its deadline go with it.
    RequestHead head = std::move(upgrade.link->head);
    const QHostAddress address = upgrade.link->peer();
    // Registered with the owner's loop from here: that is safe from any thread.
    TcpSocket socket(owner->m_io.get_executor());
    boost::system::error_code ec;
    socket.assign(protocol, fd, ec);
    m_upgrades.erase(key);
    // A socket that cannot be assigned is closed here and true is still returned, so the caller
    // does not go on to admit a connection whose descriptor it no longer has.
    if (ec) {
        ::close(fd);
        return true;
    }
    // adopt runs on the owner's thread; the weak flag skips it once the owner is destroyed.
    asio::post(owner->m_io,
               [owner, alive = std::weak_ptr<bool>(owner->m_alive), socket = std::move(socket),
                head = std::move(head), room, address]() mutable {
                   if (!alive.expired())
                       owner->adopt(std::move(socket), std::move(head), room, address);
               });
    return true;
}

void RelayServer::adopt(TcpSocket socket, RequestHead head, const RoomRequest& room,
                        const QHostAddress& address) {
    // A stopping loop drops the socket, and the connection with it.
    if (m_stopping)
        return;
    ++m_movedIn;
    m_admission->hold(address);
    auto link = BeastLink<TcpSocket>::make(std::move(socket));
    link->lease(m_admission, address);
    link->head = std::move(head);
    WsLink* key = link.get();
    // Tracked with a fresh deadline and admitted at once, since the head was already judged on the
    // loop it came from.
    track(std::move(link), 0);
    admit(key, room);
}

// The other loops' registries belong to their threads, so their counts come from the atomics they
// last published; the store's bytes are counted once, as the loops share one store.
HealthFigures RelayServer::healthFigures() const {
    HealthFigures figures{m_rooms.roomCount(), m_rooms.memberCount(), m_worker->totalBytes()};
    if (m_group) {
        for (const RelayServer* other : m_group->servers) {
            if (other && other != this) {
                figures.rooms += other->m_publishedRooms.load();
                figures.members += other->m_publishedMembers.load();
            }
        }
    }
    return figures;
}

void RelayServer::publishFigures() {
    m_publishedRooms = m_rooms.roomCount();
    m_publishedMembers = m_rooms.memberCount();
}

} // namespace amarel
