#pragma once

#include "platform/Clock.h"
#include "server/Admission.h"
#include "server/LimitLog.h"
#include "server/QueueBudget.h"
#include "server/RoomRegistry.h"
#include "server/SendQueue.h"
#include "server/StoreWorker.h"
#include "server/UpgradeRequest.h"
#include "server/WriteFlusher.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>
#include <optional>

class QTcpSocket;
class QWebSocketServer;

namespace amarel {

class MessageStore;
class RelayListener;
class Session;

// The listener. It reads each HTTP upgrade request itself, so that a wrong address or a wrong
// secret is answered with a 4xx status before any room data flows (and "GET /healthz" with the
// relay's counts), and hands the accepted ones to a QWebSocketServer for the WebSocket
// handshake.
class RelayServer : public QObject {
    Q_OBJECT
public:
    struct Config {
        RoomRegistry::Limits rooms;
        SendQueue::Limits queue;
        Admission::Limits admission;
        // All send queues together; over it the connection with the largest queue is closed.
        qint64 maxQueuedBytes = 256LL * 1024 * 1024;
    };

    RelayServer(MessageStore& store, Config config, Clock& clock = Clock::system(),
                QObject* parent = nullptr);
    ~RelayServer() override;

    bool listen(const QHostAddress& host, quint16 port, QString* error = nullptr);
    quint16 port() const;
    // The address clients put in front of "/room/...", e.g. ws://127.0.0.1:8787, or wss://
    // once TLS is set.
    QUrl baseUrl() const;
    // Serves wss:// with this certificate and key from the next accepted connection on; the
    // members already connected keep theirs. Nothing: plain ws://.
    void setTlsConfiguration(std::optional<QSslConfiguration> config);

    // Stops accepting and closes every connection; stopped() follows once they are gone.
    void stop();

    RoomRegistry& rooms() { return m_rooms; }
    // The thread the store's calls run on.
    StoreWorker& storeWorker() { return *m_worker; }
    Session* member(const QString& room, char role) const { return m_rooms.member(room, role); }
    // TCP connections from `address` the relay holds, in any stage.
    int connectionsFrom(const QHostAddress& address) const {
        return m_admission->connections(address);
    }
    // What all connections hold for their members, as the relay counts it.
    qint64 queuedBytes() const;
    // Input read from the members' sockets and not yet made into messages.
    qint64 unreadBytes() const;

Q_SIGNALS:
    void stopped();

private:
    void onTcpConnection();
    void readRequestHead(QTcpSocket* socket);
    void refuse(QTcpSocket* socket, int status);
    void handOver(QTcpSocket* socket, const RoomRequest& room);
    void onWebSocketConnection();
    void finishStop();

    MessageStore& m_store;
    Config m_config;
    Clock& m_clock;
    LimitLog m_limitLog;
    std::unique_ptr<StoreWorker> m_worker; // before the registry, which uses it
    QueueBudget m_budget;
    WriteFlusher m_flusher;
    std::shared_ptr<Admission> m_admission; // shared with the sockets that count against it
    RelayListener* m_tcp;
    QWebSocketServer* m_ws;
    RoomRegistry m_rooms;
    QHostAddress m_host;
    // Requests that passed our checks, by peer address and port, until the handshake is done.
    struct Accepted {
        RoomRequest room;
        QTcpSocket* socket = nullptr; // identity only
    };
    QHash<QString, Accepted> m_accepted;
    // Connections still in our part of the handshake.
    QSet<QTcpSocket*> m_reading;
    // Connections to be refused with this status once their request head is in.
    QHash<QTcpSocket*, int> m_refuseWith;
    bool m_stopping = false;
    bool m_stopped = false;
};

} // namespace amarel
