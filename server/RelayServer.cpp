// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RelayServer.h"

#include "server/BeastLink.h"
#include "server/MessageStore.h"
#include "server/Session.h"

#include <QLoggingCategory>
#include <boost/asio/post.hpp>

Q_LOGGING_CATEGORY(lcServer, "amarel.server.listener", QtWarningMsg)

namespace amarel {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<TcpSocket>;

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
    m_acceptor.async_accept(guarded([this](const boost::system::error_code& ec, TcpSocket socket) {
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
    beginHandshake(std::move(link), refuseWith);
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
