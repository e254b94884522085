#include "server/RelayServer.h"

#include "server/BeastLink.h"
#include "server/HealthCheck.h"
#include "server/MessageStore.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

#include <QLoggingCategory>
#include <QPointer>
#include <boost/asio/post.hpp>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_LOGGING_CATEGORY(lcServer, "amarel.server.listener", QtWarningMsg)

namespace amarel {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<TcpSocket>;

// A client gets this long to send its request head and finish the handshake.
constexpr Milliseconds kHandshakeTimeout{10000};
constexpr Milliseconds kStopGrace{2000};
// After a failed accept (out of descriptors, say), the next try waits this long.
constexpr Milliseconds kAcceptRetry{100};
// How old the other loops' figures in a health answer may be.
constexpr Milliseconds kPublishInterval{1000};

QHostAddress toQt(const asio::ip::address& address) {
    if (address.is_v4())
        return QHostAddress(address.to_v4().to_uint());
    const asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped())
        return QHostAddress(asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_uint());
    const asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    return QHostAddress(bytes.data());
}

} // namespace

template <class F> auto RelayServer::guarded(F f) {
    return [alive = std::weak_ptr<bool>(m_alive), f = std::move(f)](auto&&... args) mutable {
        if (!alive.expired())
            f(std::forward<decltype(args)>(args)...);
    };
}

template <class Next> auto RelayServer::step(WsLink* key, Next next) {
    return guarded([this, key, next = std::move(next)](const boost::system::error_code& ec) {
        if (!m_upgrades.count(key))
            return;
        if (ec)
            m_upgrades.erase(key);
        else
            next();
    });
}

RelayServer::RelayServer(asio::io_context& io, MessageStore& store, Config config, Clock& clock,
                         QObject* parent)
    : RelayServer(io, std::make_shared<StoreWorker>(store), config, clock, nullptr, 0) {
    setParent(parent);
    m_ownsWorker = true;
}

RelayServer::RelayServer(asio::io_context& io, std::shared_ptr<StoreWorker> worker, Config config,
                         Clock& clock, std::shared_ptr<LoopGroup> group, int index)
    : m_io(io)
    , m_config(config)
    , m_clock(clock)
    , m_limitLog(clock)
    , m_worker(std::move(worker))
    , m_group(std::move(group))
    , m_index(index)
    , m_budget(config.maxQueuedBytes, &m_limitLog)
    , m_admission(m_group ? m_group->admission
                          : std::make_shared<Admission>(config.admission, clock))
    , m_acceptor(io.get_executor())
    , m_rooms(
          *m_worker,
          [&io, alive = std::weak_ptr<bool>(m_alive)](std::function<void()> fn) {
              asio::post(io, [alive, fn = std::move(fn)] {
                  if (!alive.expired())
                      fn();
              });
          },
          config.rooms, clock) {
    connect(&m_rooms, &RoomRegistry::allSessionsGone, this, [this] {
        if (m_stopping)
            finishStop();
    });
    if (m_group) {
        m_group->servers.at(std::size_t(index)) = this;
        m_publishTimer = m_clock.createTimer();
        m_publishTimer->setCallback([this] { publishFigures(); });
        m_publishTimer->start(kPublishInterval);
    }
}

RelayServer::~RelayServer() {
    // What closing sessions hand back is still kept; no answer is posted to a server going away.
    // A worker shared by several loops is stopped by their owner.
    if (m_ownsWorker)
        m_worker->stopPosting();
    *m_alive = false;
    m_alive.reset();
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    for (auto& [key, upgrade] : m_upgrades)
        upgrade.link->abort();
    m_upgrades.clear();
    // Sessions go before the registry that tracks them.
    qDeleteAll(findChildren<Session*>(Qt::FindDirectChildrenOnly));
}

bool RelayServer::listen(const QHostAddress& host, quint16 port, QString* error) {
    boost::system::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host.toString().toStdString(), ec);
    if (!ec) {
        const tcp::endpoint endpoint(address, port);
        // A shared port would also let another relay started on it take half the members, so
        // the first loop makes sure that the port is free before its group shares it.
        if (m_group && m_index == 0 && port != 0) {
            TcpAcceptor probe(m_io.get_executor());
            probe.open(endpoint.protocol(), ec);
            if (!ec)
                probe.set_option(tcp::acceptor::reuse_address(true), ec);
            if (!ec)
                probe.bind(endpoint, ec);
        }
        if (!ec)
            m_acceptor.open(endpoint.protocol(), ec);
        if (!ec)
            m_acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        // The group's loops listen on one port; the kernel spreads new connections over them.
        using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
        if (!ec && m_group)
            m_acceptor.set_option(ReusePort(true), ec);
        if (!ec)
            m_acceptor.bind(endpoint, ec);
        // A burst of reconnecting members must not lose SYNs to a short backlog.
        if (!ec)
            m_acceptor.listen(4096, ec);
    }
    if (ec) {
        if (error)
            *error = QString::fromStdString(ec.message());
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        return false;
    }
    acceptNext();
    return true;
}

quint16 RelayServer::port() const {
    boost::system::error_code ec;
    const tcp::endpoint endpoint = m_acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

QUrl RelayServer::baseUrl() const {
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("wss") : QStringLiteral("ws"));
    boost::system::error_code ec;
    QHostAddress host = toQt(m_acceptor.local_endpoint(ec).address());
    if (host == QHostAddress::AnyIPv4)
        host = QHostAddress::LocalHost;
    else if (host == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHostIPv6;
    url.setHost(host.toString());
    url.setPort(port());
    return url;
}

void RelayServer::setTlsContext(std::shared_ptr<asio::ssl::context> context) {
    m_tls = std::move(context);
}

qint64 RelayServer::queuedBytes() const {
    qint64 total = 0;
    for (const Session* session : findChildren<Session*>(Qt::FindDirectChildrenOnly)) {
        if (session->isOpen())
            total += session->queuedBytes();
    }
    return total;
}

qint64 RelayServer::unreadBytes() const {
    qint64 total = 0;
    for (const Session* session : findChildren<Session*>(Qt::FindDirectChildrenOnly))
        total += session->unreadBytes();
    return total;
}

void RelayServer::acceptNext() {
    m_acceptor.async_accept(
        guarded([this](const boost::system::error_code& ec, TcpSocket socket) {
            if (ec == asio::error::operation_aborted || !m_acceptor.is_open())
                return;
            if (ec) {
                qCWarning(lcServer) << "accept failed:" << ec.message().c_str();
                m_retryAccept = m_clock.createTimer();
                m_retryAccept->setSingleShot(true);
                m_retryAccept->setCallback([this] { acceptNext(); });
                m_retryAccept->start(kAcceptRetry);
                return;
            }
            onAccepted(std::move(socket));
            acceptNext();
        }));
}

void RelayServer::onAccepted(TcpSocket socket) {
    boost::system::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec || m_stopping)
        return;
    // Audio frames are small and late ones are worthless: no Nagle delay.
    socket.set_option(tcp::no_delay(true), ec);
    const QHostAddress address = toQt(remote.address());
    const Admission::Verdict verdict = m_admission->arrive(address);
    std::shared_ptr<WsLink> link;
    if (m_tls) {
        link = BeastLink<TlsStream>::make(std::move(socket), *m_tls);
        // The context stays as long as a connection made with it.
        link->keep(m_tls);
    } else {
        link = BeastLink<TcpSocket>::make(std::move(socket));
    }
    link->lease(m_admission, address);
    int refuseWith = 0;
    if (verdict == Admission::Verdict::tooManyConnections) {
        m_limitLog.reached("--max-connections-per-address");
        // Far over: not even worth an answer.
        if (m_admission->connections(address) > 2 * m_config.admission.maxConnectionsPerAddress) {
            link->abort();
            return;
        }
        refuseWith = 429;
    } else if (verdict == Admission::Verdict::tooFast) {
        m_limitLog.reached("--upgrades-per-second");
        refuseWith = 429;
    }
    WsLink* key = link.get();
    track(link, refuseWith);
    link->handshakeTls(step(key, [this, key] { readHead(key); }));
}

RelayServer::Upgrade& RelayServer::track(std::shared_ptr<WsLink> link, int refuseWith) {
    WsLink* key = link.get();
    Upgrade& upgrade = m_upgrades[key];
    upgrade.link = std::move(link);
    upgrade.refuseWith = refuseWith;
    upgrade.deadline = m_clock.createTimer();
    upgrade.deadline->setSingleShot(true);
    // Cut off, the pending read or handshake fails, and its handler forgets the connection.
    upgrade.deadline->setCallback([key] { key->abort(); });
    upgrade.deadline->start(kHandshakeTimeout);
    return upgrade;
}

void RelayServer::readHead(WsLink* key) {
    m_upgrades.at(key).link->readHead(step(key, [this, key] { judge(key); }));
}

void RelayServer::judge(WsLink* key) {
    Upgrade& upgrade = m_upgrades.at(key);
    const std::string& head = upgrade.link->head;
    const std::size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos && head.size() <= std::size_t(kMaxRequestHeadBytes)) {
        readHead(key);
        return;
    }
    // Answered only once the head is in, so that the client reads the answer.
    if (upgrade.refuseWith != 0) {
        refuse(key, upgrade.refuseWith);
        return;
    }
    if (end == std::string::npos || end + 4 > std::size_t(kMaxRequestHeadBytes)) {
        refuse(key, 431);
        return;
    }
    const QByteArrayView request(head.data(), qsizetype(end + 4));
    if (isHealthRequest(request)) {
        // Answered from what the store last said; the question asked now serves the next check.
        m_worker->probe();
        const QByteArray response = healthResponse(healthFigures(), m_worker->isReachable());
        upgrade.link->answerAndClose(response.toStdString());
        m_upgrades.erase(key);
        return;
    }
    const UpgradeCheck check = checkUpgradeRequest(request);
    if (check.status != 0) {
        refuse(key, check.status);
        return;
    }
    RelayServer* owner = ownerOf(check.room.code);
    if (owner != this && moveTo(owner, key))
        return;
    admit(key, check.room);
}

RelayServer* RelayServer::ownerOf(const QString& room) const {
    if (!m_group || m_group->servers.size() < 2)
        return const_cast<RelayServer*>(this);
    return m_group->servers[qHash(room) % m_group->servers.size()];
}

bool RelayServer::moveTo(RelayServer* owner, WsLink* key) {
    Upgrade& upgrade = m_upgrades.at(key);
    tcp protocol = tcp::v4();
    const int fd = upgrade.link->releaseSocket(protocol);
    // TLS stays where its handshake was made; its room is then served by this loop.
    if (fd < 0)
        return false;
    std::string head = std::move(upgrade.link->head);
    const QHostAddress address = upgrade.link->peer();
    // Registered with the owner's loop from here: that is safe from any thread.
    TcpSocket socket(owner->m_io.get_executor());
    boost::system::error_code ec;
    socket.assign(protocol, fd, ec);
    m_upgrades.erase(key);
    if (ec) {
        ::close(fd);
        return true;
    }
    asio::post(owner->m_io, [owner, alive = std::weak_ptr<bool>(owner->m_alive),
                             socket = std::move(socket), head = std::move(head),
                             address]() mutable {
        if (!alive.expired())
            owner->adopt(std::move(socket), std::move(head), address);
    });
    return true;
}

void RelayServer::adopt(TcpSocket socket, std::string head, const QHostAddress& address) {
    if (m_stopping)
        return;
    ++m_movedIn;
    m_admission->hold(address);
    auto link = BeastLink<TcpSocket>::make(std::move(socket));
    link->lease(m_admission, address);
    link->head = std::move(head);
    WsLink* key = link.get();
    track(std::move(link), 0);
    judge(key);
}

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

void RelayServer::admit(WsLink* key, const RoomRequest& room) {
    m_rooms.admit(room.code, room.role, secretDigest(room.secret),
                  [this, alive = std::weak_ptr<bool>(m_alive), key, room,
                   weak = std::weak_ptr<WsLink>(m_upgrades.at(key).link)](int status) {
                      // The same connection still waiting: a new one may have its address.
                      const std::shared_ptr<WsLink> link = weak.lock();
                      const bool waiting = !alive.expired() && !m_stopping && link &&
                                           m_upgrades.count(key) && m_upgrades.at(key).link == link;
                      if (!waiting) {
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
                      link->whenGone(
                          [rooms = QPointer<RoomRegistry>(&m_rooms), code = room.code] {
                              if (rooms)
                                  rooms->releaseHold(code);
                          });
                      link->accept(step(key, [this, key, room] { onUpgraded(key, room); }));
                  });
}

void RelayServer::refuse(WsLink* key, int status) {
    qCInfo(lcServer) << "upgrade refused with status" << status;
    const QByteArray response = httpRefusal(status);
    m_upgrades.at(key).link->answerAndClose(response.toStdString());
    m_upgrades.erase(key);
}

void RelayServer::onUpgraded(WsLink* key, const RoomRequest& room) {
    const std::shared_ptr<WsLink> link = std::move(m_upgrades.at(key).link);
    m_upgrades.erase(key);
    if (m_stopping) {
        link->close(closeCode::goingAway, {});
        return;
    }
    m_rooms.attach(
        new Session(link, room.code, room.role, m_config.queue, m_clock, &m_budget, this));
}

void RelayServer::stop() {
    if (m_stopping)
        return;
    m_stopping = true;
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_retryAccept.reset();
    for (auto& [key, upgrade] : m_upgrades)
        upgrade.link->abort();
    m_upgrades.clear();
    if (m_rooms.sessionCount() == 0) {
        asio::post(m_io, guarded([this] { finishStop(); }));
        return;
    }
    m_rooms.closeAll();
    m_stopGrace = m_clock.createTimer();
    m_stopGrace->setSingleShot(true);
    m_stopGrace->setCallback([this] { finishStop(); });
    m_stopGrace->start(kStopGrace);
}

void RelayServer::finishStop() {
    if (m_stopped)
        return;
    m_stopped = true;
    Q_EMIT stopped();
}

} // namespace amarel
