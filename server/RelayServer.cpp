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
    , m_worker(std::make_unique<StoreWorker>(store))
    , m_budget(config.maxQueuedBytes, &m_limitLog)
    , m_admission(std::make_shared<Admission>(config.admission, clock))
    , m_tcp(new RelayListener(this))
    , m_ws(new QWebSocketServer(QStringLiteral("amarel-relay"), QWebSocketServer::NonSecureMode,
                                this))
    , m_rooms(
          *m_worker,
          [this](std::function<void()> fn) {
              QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
          },
          config.rooms, clock) {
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
    // What closing sessions hand back is still kept; no answer is posted to a server going away.
    m_worker->stopPosting();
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
        // Answered from what the store last said; the question asked now serves the next check.
        m_worker->probe();
        const HealthFigures figures{m_rooms.roomCount(), m_rooms.memberCount(),
                                    m_worker->totalBytes()};
        socket->write(healthResponse(figures, m_worker->isReachable()));
        socket->disconnectFromHost();
        return;
    }
    const UpgradeCheck check = checkUpgradeRequest(QByteArrayView(data).first(end + 4));
    if (check.status != 0) {
        refuse(socket, check.status);
        return;
    }
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    QPointer<QTcpSocket> guard(socket);
    const RoomRequest room = check.room;
    m_rooms.admit(room.code, room.role, secretDigest(room.secret), [this, guard, room](int status) {
        if (!guard || m_stopping) {
            if (status == 0)
                m_rooms.releaseHold(room.code);
            return;
        }
        if (status != 0) {
            qCInfo(lcServer).noquote()
                << "room" << roomTag(room.code) << "role" << room.role << "refused with" << status;
            refuse(guard, status);
            return;
        }
        handOver(guard, room);
    });
}

// The room stays held while the connection lives; it outlives the session made from it.
class RoomHold : public QObject {
public:
    RoomHold(RoomRegistry* rooms, QString room, QObject* connection)
        : QObject(connection)
        , m_rooms(rooms)
        , m_room(std::move(room)) {}
    ~RoomHold() override {
        if (m_rooms)
            m_rooms->releaseHold(m_room);
    }

private:
    QPointer<RoomRegistry> m_rooms;
    QString m_room;
};

void RelayServer::handOver(QTcpSocket* socket, const RoomRequest& room) {
    new RoomHold(&m_rooms, room.code, socket);
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_reading.remove(socket);
    const QString key = peerKey(socket->peerAddress(), socket->peerPort());
    m_accepted.insert(key, Accepted{room, socket});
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
