#pragma once

#include "platform/Clock.h"
#include "platform/NetworkMonitor.h"
#include "protocol/Msg.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <memory>

class QWebSocket;

namespace amarel {

// What the relay client reports, always on the main thread.
class RelayClientDelegate {
public:
    virtual ~RelayClientDelegate() = default;
    virtual void relayConnectionChanged(bool connected) = 0;
    virtual void relayReceived(const Msg& msg) = 0;
    virtual void relayReceivedAudio(const QByteArray& frame) = 0;
};

// The one WebSocket to the pairing's relay room: reconnects with back-off, proves liveness
// with "ping", and hands what arrives to its delegate.
class RelayClient : public QObject {
    Q_OBJECT
public:
    explicit RelayClient(Clock& clock = Clock::system(),
                         std::unique_ptr<NetworkMonitor> monitor = NetworkMonitor::createDefault(),
                         QObject* parent = nullptr);
    ~RelayClient() override;

    // Not owned; must outlive the client or be reset to nullptr first.
    void setDelegate(RelayClientDelegate* delegate) { m_delegate = delegate; }

    void connect(const QUrl& url);
    void disconnect();
    void kick();
    // True when the message was handed to the socket; false while not connected.
    bool send(const Msg& msg);
    // One binary message, unchanged; nothing while not connected.
    void sendAudio(const QByteArray& frame);
    bool isConnected() const { return m_isConnected; }

    // Seconds until the next reconnect attempt would be scheduled (for tests and status).
    double backoff() const { return m_backoff; }

private:
    // Implementation details are the relay engineer's; this block is indicative only.
    RelayClientDelegate* m_delegate = nullptr;
    bool m_isConnected = false;
    double m_backoff = 1.0;
};

} // namespace amarel
