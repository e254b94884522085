// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "platform/NetworkMonitor.h"
#include "protocol/Msg.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <memory>

class QWebSocket;

namespace amarel {

// Why the last attempt to reach the relay failed.
struct RelayFailure {
    enum class Kind { none, unreachable, refused, tls, offline };
    Kind kind = Kind::none;
    // The relay's HTTP answer to the upgrade, when it refused it.
    int httpStatus = 0;
    friend bool operator==(const RelayFailure&, const RelayFailure&) = default;
};

// What the relay client reports, always on the main thread.
class RelayClientDelegate {
public:
    virtual ~RelayClientDelegate() = default;
    virtual void relayConnectionChanged(bool connected) = 0;
    virtual void relayReceived(const Msg& msg) = 0;
    virtual void relayReceivedAudio(const QByteArray& frame) = 0;
    // The relay closed the connection because another device of this pairing connected.
    virtual void relayReplaced() {}
    // An attempt to open the connection failed; the next one follows after the back-off.
    virtual void relayFailed(const RelayFailure& /*failure*/) {}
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

    // Keeps a connection to `url` open, reconnecting after each loss, until stop().
    void start(const QUrl& url);
    void stop();
    void kick();
    // Why the last attempt failed; `none` once connected.
    const RelayFailure& lastFailure() const { return m_failure; }
    // True when the message was handed to the socket; false while not connected.
    bool send(const Msg& msg);
    // One binary message, unchanged; nothing while not connected.
    void sendAudio(const QByteArray& frame);
    bool isConnected() const { return m_isConnected; }

    // Seconds until the next reconnect attempt would be scheduled (for tests and status).
    double backoff() const { return m_backoff; }

    // Diagnostics, read by tests and status displays.
    enum class State { Idle, Opening, Connected, Waiting };
    State state() const;
    int openAttempts() const { return m_openAttempts; }
    // Every text or binary message that arrived, whatever it held.
    int messagesReceived() const { return m_messagesReceived; }

    // An incoming message larger than this drops the connection.
    static constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;
    static constexpr Milliseconds kPingInterval{25'000};
    static constexpr Milliseconds kSilenceLimit{70'000};
    static constexpr Milliseconds kOpenTimeout{30'000};
    static constexpr double kMaxBackoff = 30.0;
    // The relay's close code for a connection another one of the same role replaced.
    static constexpr int kReplacedCloseCode = 4000;

private:
    void open();
    void drop(bool reconnect);
    void scheduleReconnect();
    void startPing();
    void pingTick();

    void socketConnected(QWebSocket* socket);
    void socketFailed(QWebSocket* socket, const char* why, int code);
    void attemptFailed(const RelayFailure& failure);
    void socketClosed(QWebSocket* socket);
    void textReceived(QWebSocket* socket, const QString& text);
    void binaryReceived(QWebSocket* socket, const QByteArray& bytes);

    RelayClientDelegate* m_delegate = nullptr;
    bool m_isConnected = false;
    Clock& m_clock;
    // The current socket; none while idle or waiting to reconnect. Signals of any other
    // socket are recognised by identity and ignored.
    QWebSocket* m_socket = nullptr;
    QUrl m_url;
    bool m_wantConnected = false;
    double m_backoff = 1.0;
    // The wait after the next replacement: doubles with each one, so two devices of one
    // pairing do not replace each other once a second.
    double m_replacedBackoff = 1.0;
    std::unique_ptr<Timer> m_pingTimer;
    QDateTime m_lastPong;
    std::unique_ptr<NetworkMonitor> m_monitor;
    std::unique_ptr<Timer> m_reconnectTimer;
    std::unique_ptr<Timer> m_openTimer;
    int m_openAttempts = 0;
    RelayFailure m_failure;
    int m_messagesReceived = 0;
};

} // namespace amarel
