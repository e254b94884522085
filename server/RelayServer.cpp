#include "server/RelayServer.h"

#include "server/HealthCheck.h"
#include "server/MessageStore.h"
#include "server/RelayListener.h"
#include "server/RoomSecret.h"
#include "server/Session.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_LOGGING_CATEGORY(lcServer, "amarel.server.listener", QtWarningMsg)

namespace amarel {
namespace {

// A client gets this long to send its request head and finish the handshake.
constexpr Milliseconds kHandshakeTimeout{10000};
constexpr Milliseconds kStopGrace{2000};

// Counts a connection against its address for exactly as long as the socket lives, whoever
// ends up owning it.
class AddressLease : public QObject {
public:
    AddressLease(std::shared_ptr<Admission> admission, QHostAddress address, QObject* socket)
        : QObject(socket)
        , m_admission(std::move(admission))
        , m_address(std::move(address)) {}
    ~AddressLease() override { m_admission->release(m_address); }

private:
    std::shared_ptr<Admission> m_admission;
    QHostAddress m_address;
};

QString peerKey(const QHostAddress& address, quint16 port) {
    return address.toString() + QLatin1Char('|') + QString::number(port);
}

} // namespace

RelayServer::RelayServer(MessageStore& store, Config config, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_config(config)
    , m_clock(clock)
    , m_limitLog(clock)
    , m_budget(config.maxQueuedBytes, &m_limitLog)
    , m_admission(std::make_shared<Admission>(config.admission, clock))
    , m_tcp(new RelayListener(this))
    , m_ws(new QWebSocketServer(QStringLiteral("amarel-relay"), QWebSocketServer::NonSecureMode,
                                this))
    , m_rooms(store, config.rooms, clock) {
    m_tcp->setMaxPendingConnections(1024);
    // Qt's default backlog of 50 drops the SYNs of a burst of reconnecting members, which then
    // wait a second for the retry.
    m_tcp->setListenBacklogSize(1024);
    m_ws->setHandshakeTimeout(int(kHandshakeTimeout.count()));
    connect(m_tcp, &QTcpServer::newConnection, this, &RelayServer::onTcpConnection);
    connect(m_ws, &QWebSocketServer::newConnection, this, &RelayServer::onWebSocketConnection);
    connect(&m_rooms, &RoomRegistry::allSessionsGone, this, [this] {
        if (m_stopping)
            finishStop();
    });
}

RelayServer::~RelayServer() {
    // Sessions go before the registry that tracks them.
    qDeleteAll(findChildren<Session*>(Qt::FindDirectChildrenOnly));
}

bool RelayServer::listen(const QHostAddress& host, quint16 port, QString* error) {
    m_host = host;
    if (m_tcp->listen(host, port))
        return true;
    if (error)
        *error = m_tcp->errorString();
    return false;
}

qint64 RelayServer::queuedBytes() const {
    return m_budget.total();
}

qint64 RelayServer::unreadBytes() const {
    qint64 total = 0;
    for (const Session* session : findChildren<Session*>(Qt::FindDirectChildrenOnly))
        total += session->unreadBytes();
    return total;
}

void RelayServer::setTlsConfiguration(std::optional<QSslConfiguration> config) {
    m_tcp->setTlsConfiguration(std::move(config));
}

quint16 RelayServer::port() const {
    return m_tcp->serverPort();
}

QUrl RelayServer::baseUrl() const {
    QUrl url;
    url.setScheme(m_tcp->isSecure() ? QStringLiteral("wss") : QStringLiteral("ws"));
    QHostAddress host = m_tcp->serverAddress();
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4)
        host = QHostAddress::LocalHost;
    else if (host == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHostIPv6;
    url.setHost(host.toString());
    url.setPort(port());
    return url;
}

void RelayServer::onTcpConnection() {
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        if (m_stopping) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const QHostAddress address = socket->peerAddress();
        const Admission::Verdict verdict = m_admission->arrive(address);
        new AddressLease(m_admission, address, socket);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_reading.remove(socket);
            m_refuseWith.remove(socket);
        });
        if (verdict == Admission::Verdict::tooManyConnections) {
            m_limitLog.reached("--max-connections-per-address");
            // Far over: not even worth an answer.
            if (m_admission->connections(address) >
                2 * m_config.admission.maxConnectionsPerAddress) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
        } else if (verdict == Admission::Verdict::tooFast) {
            m_limitLog.reached("--upgrades-per-second");
        }
        if (verdict != Admission::Verdict::admit)
            m_refuseWith.insert(socket, 429);
        // Audio frames are small and late ones are worthless: no Nagle delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_reading.insert(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequestHead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        m_clock.singleShot(kHandshakeTimeout, socket, [this, socket] {
            if (m_reading.contains(socket))
                socket->abort();
        });
        if (socket->bytesAvailable() > 0)
            readRequestHead(socket);
    }
}

void RelayServer::readRequestHead(QTcpSocket* socket) {
    // Peek, so that the WebSocket server can read the very same bytes afterwards.
    const QByteArray data =
        socket->peek(qMin<qint64>(socket->bytesAvailable(), kMaxRequestHeadBytes + 1));
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0 && data.size() <= kMaxRequestHeadBytes)
        return;
    // Answered only once the head is in, so that the client reads the answer.
    if (const int status = m_refuseWith.value(socket)) {
        refuse(socket, status);
        return;
    }
    if (end < 0 || end + 4 > kMaxRequestHeadBytes) {
        refuse(socket, 431);
        return;
    }
    if (isHealthRequest(data)) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        socket->write(
            healthResponse({m_rooms.roomCount(), m_rooms.memberCount(), m_store.totalBytes()}));
        socket->disconnectFromHost();
        return;
    }
    const UpgradeCheck check = checkUpgradeRequest(QByteArrayView(data).first(end + 4));
    if (check.status != 0) {
        refuse(socket, check.status);
        return;
    }
    const std::optional<QByteArray> bound = m_store.boundDigest(check.room.code, check.room.role);
    if (bound && !digestsEqual(*bound, secretDigest(check.room.secret))) {
        qCInfo(lcServer).noquote() << "room" << roomTag(check.room.code) << "role"
                                   << check.room.role << "refused: another secret is bound";
        refuse(socket, 403);
        return;
    }
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_reading.remove(socket);
    const QString key = peerKey(socket->peerAddress(), socket->peerPort());
    m_accepted.insert(key, Accepted{check.room, socket});
    connect(socket, &QObject::destroyed, this, [this, key, socket] {
        // Only our own entry: the peer's port may since belong to a newer connection.
        const auto it = m_accepted.constFind(key);
        if (it != m_accepted.cend() && it->socket == socket)
            m_accepted.erase(it);
    });
    socket->setReadBufferSize(Session::kReadBufferBytes);
    m_ws->handleConnection(socket);
}

void RelayServer::refuse(QTcpSocket* socket, int status) {
    qCInfo(lcServer) << "upgrade refused with status" << status;
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(httpRefusal(status));
    socket->disconnectFromHost();
}

void RelayServer::onWebSocketConnection() {
    while (QWebSocket* socket = m_ws->nextPendingConnection()) {
        const auto accepted = m_accepted.find(peerKey(socket->peerAddress(), socket->peerPort()));
        std::optional<RoomRequest> room;
        QTcpSocket* transport = nullptr;
        if (accepted != m_accepted.end()) {
            room = accepted->room;
            transport = accepted->socket;
            // The WebSocket does not own the connection it was made from, which would otherwise
            // live as long as the listener.
            connect(socket, &QObject::destroyed, accepted->socket, &QObject::deleteLater);
            m_accepted.erase(accepted);
        }
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        if (!room || m_stopping) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        // Two first connections with different secrets may both pass the check before either
        // binds; the later one loses here.
        const QByteArray digest = secretDigest(room->secret);
        const std::optional<QByteArray> bound = m_store.boundDigest(room->code, room->role);
        if (!bound)
            m_store.bind(room->code, room->role, digest, m_clock.now().toMSecsSinceEpoch());
        else if (!digestsEqual(*bound, digest)) {
            socket->close(QWebSocketProtocol::CloseCode(4003), QStringLiteral("secret mismatch"));
            continue;
        }
        disconnect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        m_rooms.attach(new Session(socket, room->code, room->role, m_config.queue, m_clock,
                                   &m_budget, &m_flusher, this));
        m_rooms.member(room->code, room->role)->bindTransport(transport);
    }
}

void RelayServer::stop() {
    if (m_stopping)
        return;
    m_stopping = true;
    m_tcp->close();
    const QList<QTcpSocket*> reading(m_reading.cbegin(), m_reading.cend());
    for (QTcpSocket* socket : reading)
        socket->abort();
    if (m_rooms.sessionCount() == 0) {
        QMetaObject::invokeMethod(this, &RelayServer::finishStop, Qt::QueuedConnection);
        return;
    }
    m_rooms.closeAll();
    m_clock.singleShot(kStopGrace, this, [this] { finishStop(); });
}

void RelayServer::finishStop() {
    if (m_stopped)
        return;
    m_stopped = true;
    Q_EMIT stopped();
}

} // namespace amarel
