// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "server/Admission.h"
#include "server/HealthCheck.h"
#include "server/LimitLog.h"
#include "server/MessageStore.h"
#include "server/QueueBudget.h"
#include "server/RoomRegistry.h"
#include "server/SendQueue.h"
#include "server/StoreWorker.h"
#include "server/UpgradeRequest.h"
#include "server/WsLink.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcServer)

namespace amarel {

class RelayServer;
class Session;

// The relay's loops, one RelayServer on its own thread each, listening on one port shared with
// SO_REUSEPORT. Each room is served by exactly one of them, so that its two members never
// cross threads: a member that arrives on another loop moves there with its socket.
struct LoopGroup {
    LoopGroup(int size, std::shared_ptr<Admission> admission)
        : servers(std::size_t(size), nullptr)
        , admission(std::move(admission)) {}
    // Each server fills its slot before any loop runs.
    std::vector<RelayServer*> servers;
    // The limits per address count the connections of every loop.
    std::shared_ptr<Admission> admission;
};

// The listener on an Asio loop (RelayServer.cpp). It judges each HTTP request head itself, so
// that a wrong address or a wrong secret is answered with a 4xx status before any room data
// flows (and "GET /healthz" with the relay's counts), and completes the accepted upgrades with
// Beast (RelayServerHandshake.cpp); a member that arrived on the wrong loop of a group moves to
// its room's (RelayServerGroup.cpp).
class RelayServer : public QObject {
    Q_OBJECT
public:
    struct Config {
        RoomRegistry::Limits rooms;
        SendQueue::Limits queue;
        Admission::Limits admission;
        // All send queues and unfinished incoming messages together; over it the connection
        // holding the most is closed.
        qint64 maxQueuedBytes = 256LL * 1024 * 1024;
    };

    // Everything runs on the thread that runs `io`.
    RelayServer(boost::asio::io_context& io, MessageStore& store, Config config,
                Clock& clock = Clock::system(), QObject* parent = nullptr);
    // One of several loops on one store, as member `index` of `group`; made on the thread that
    // will run `io`, and given the group before listen().
    RelayServer(boost::asio::io_context& io, std::shared_ptr<StoreWorker> worker, Config config,
                Clock& clock, std::shared_ptr<LoopGroup> group, int index);
    ~RelayServer() override;

    bool listen(const QHostAddress& host, quint16 port, QString* error = nullptr);
    quint16 port() const;
    // The address clients put in front of "/room/...", e.g. ws://127.0.0.1:8787, or wss://
    // once TLS is set.
    QUrl baseUrl() const;
    // Serves wss:// with this context from the next accepted connection on; the members already
    // connected keep theirs. Nothing: plain ws://.
    void setTlsContext(std::shared_ptr<boost::asio::ssl::context> context);

    // Stops accepting and closes every connection; stopped() follows once they are gone.
    void stop();
    // Members that arrived on another loop of the group and moved here.
    int movedIn() const { return m_movedIn; }

    RoomRegistry& rooms() { return m_rooms; }
    // The thread the store's calls run on.
    StoreWorker& storeWorker() { return *m_worker; }
    Session* member(const QString& room, char role) const { return m_rooms.member(room, role); }
    // TCP connections from `address` the relay holds, in any stage.
    int connectionsFrom(const QHostAddress& address) const {
        return m_admission->connections(address);
    }
    // What the open connections' send queues hold for their members.
    qint64 queuedBytes() const;
    // Input read from the members' sockets and not yet made into messages.
    qint64 unreadBytes() const;

Q_SIGNALS:
    void stopped();

private:
    struct Upgrade {
        std::shared_ptr<WsLink> link;
        std::unique_ptr<Timer> deadline;
        int refuseWith = 0;
    };

    void acceptNext();
    void onAccepted(TcpSocket socket);
    // Follows the connection through our part of the handshake; `refuseWith`: the status it
    // gets once its head is in, 0 to judge the head.
    void beginHandshake(std::shared_ptr<WsLink> link, int refuseWith);
    Upgrade& track(std::shared_ptr<WsLink> link, int refuseWith);
    RelayServer* ownerOf(const QString& room) const;
    // Hands the connection, its head already read and judged, to the loop that serves its room.
    bool moveTo(RelayServer* owner, WsLink* key, const RoomRequest& room);
    void adopt(TcpSocket socket, RequestHead head, const RoomRequest& room,
               const QHostAddress& address);
    HealthFigures healthFigures() const;
    void publishFigures();
    void readHead(WsLink* key);
    void judge(WsLink* key);
    void refuse(WsLink* key, int status);
    void answer(WsLink* key, HttpResponse response);
    void admit(WsLink* key, const RoomRequest& room);
    void onUpgraded(WsLink* key, const RoomRequest& room);
    void finishStop();
    // Wraps a handler so that it does nothing once the server is gone.
    template <class F> auto guarded(F f) {
        return [alive = std::weak_ptr<bool>(m_alive), f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired())
                f(std::forward<decltype(args)>(args)...);
        };
    }
    // The handler of the step `name` of our part of the handshake: a connection that failed is
    // forgotten, one still followed goes on with `next`.
    template <class Next> auto step(WsLink* key, const char* name, Next next);

    // First, since the members below hand it to their callbacks.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    boost::asio::io_context& m_io;
    Config m_config;
    Clock& m_clock;
    LimitLog m_limitLog;
    std::shared_ptr<StoreWorker> m_worker; // before the registry, which uses it
    bool m_ownsWorker = false;
    std::shared_ptr<LoopGroup> m_group;
    int m_index = 0;
    // This loop's rooms and members, for the other loops' health answers.
    std::atomic<int> m_publishedRooms{0};
    std::atomic<int> m_publishedMembers{0};
    std::unique_ptr<Timer> m_publishTimer;
    int m_movedIn = 0;
    QueueBudget m_budget;
    std::shared_ptr<Admission> m_admission; // shared with the links that count against it
    TcpAcceptor m_acceptor;
    std::shared_ptr<boost::asio::ssl::context> m_tls;
    RoomRegistry m_rooms;
    // Connections still in our part of the handshake.
    std::unordered_map<WsLink*, Upgrade> m_upgrades;
    std::unique_ptr<Timer> m_retryAccept;
    std::unique_ptr<Timer> m_stopGrace;
    bool m_stopping = false;
    bool m_stopped = false;
};

} // namespace amarel
