// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/RelayClient.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWebSocket>
#include <algorithm>
#include <cmath>
#include <utility>

namespace amarel {

Q_LOGGING_CATEGORY(lcRelay, "amarel.relay")

namespace {

// A dropped socket that had opened gets this long to finish its closing handshake.
constexpr Milliseconds kCloseGrace{5'000};

// JSON has no form for NaN or infinity; such a message cannot be encoded faithfully.
bool hasOnlyFiniteNumbers(const Msg& msg) {
    for (const std::optional<double>* value : {&msg.ts, &msg.dur, &msg.exp, &msg.i, &msg.s}) {
        if (*value && !std::isfinite(**value))
            return false;
    }
    return true;
}

// What a failed socket says about the attempt. Qt reports the relay's refusal of the upgrade
// only in the error text ("... Unhandled http status code: 403 (Forbidden).").
RelayFailure classify(const QWebSocket& socket, int error) {
    static const QRegularExpression status(QStringLiteral("status code: (\\d{3})"));
    const QRegularExpressionMatch match = status.match(socket.errorString());
    if (match.hasMatch())
        return {RelayFailure::Kind::refused, match.captured(1).toInt()};
    if (error == QAbstractSocket::SslHandshakeFailedError ||
        error == QAbstractSocket::SslInternalError ||
        error == QAbstractSocket::SslInvalidUserDataError)
        return {RelayFailure::Kind::tls, 0};
    return {RelayFailure::Kind::unreachable, 0};
}

} // namespace

RelayClient::RelayClient(Clock& clock, std::unique_ptr<NetworkMonitor> monitor, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_pingTimer(clock.createTimer())
    , m_lastPong(clock.now())
    , m_monitor(std::move(monitor))
    , m_reconnectTimer(clock.createTimer())
    , m_openTimer(clock.createTimer()) {
    m_pingTimer->setCallback([this] { pingTick(); });
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setCallback([this] {
        if (m_wantConnected && !m_socket)
            open();
    });
    // The 30 s request timeout: an attempt that has not opened by then counts as failed.
    m_openTimer->setSingleShot(true);
    m_openTimer->setCallback([this] {
        if (m_socket && !m_isConnected) {
            qCDebug(lcRelay) << "opening timed out";
            drop(true);
            attemptFailed({RelayFailure::Kind::unreachable, 0});
        }
    });
    // The monitor is owned by the client, so its callback cannot outlive it.
    if (m_monitor)
        m_monitor->onPathSatisfied = [this] { kick(); };
}

RelayClient::~RelayClient() {
    m_delegate = nullptr;
    m_wantConnected = false;
    if (m_monitor)
        m_monitor->onPathSatisfied = nullptr;
    // Sockets are children and go with the client; none of their signals may reach it.
    for (QWebSocket* socket : findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly))
        QObject::disconnect(socket, nullptr, this, nullptr);
}

RelayClient::State RelayClient::state() const {
    if (!m_socket)
        return m_wantConnected ? State::Waiting : State::Idle;
    return m_isConnected ? State::Connected : State::Opening;
}

void RelayClient::start(const QUrl& url) {
    m_url = url;
    m_wantConnected = true;
    m_backoff = 1.0;
    m_replacedBackoff = 1.0;
    open();
}

void RelayClient::stop() {
    m_wantConnected = false;
    drop(false);
}

void RelayClient::kick() {
    if (!m_wantConnected)
        return;
    m_backoff = 1.0;
    if (!m_socket)
        open();
    else if (m_isConnected)
        m_socket->sendTextMessage(kPingText);
}

bool RelayClient::send(const Msg& msg) {
    if (!m_isConnected || !m_socket || !hasOnlyFiniteNumbers(msg))
        return false;
    const QByteArray json = msg.encode();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(json);
    if (utf8.hasError())
        return false;
    m_socket->sendTextMessage(text);
    return true;
}

void RelayClient::sendAudio(const QByteArray& frame) {
    if (m_isConnected && m_socket)
        m_socket->sendBinaryMessage(frame);
}

void RelayClient::open() {
    if (!m_wantConnected || m_url.isEmpty())
        return;
    drop(false);
    // The delegate, told of the loss, may have stopped the client or started it anew meanwhile.
    if (!m_wantConnected || m_socket)
        return;

    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    m_socket = socket;
    ++m_openAttempts;

    // Each handler names its socket, so signals of a dropped or replaced one do nothing.
    QObject::connect(socket, &QWebSocket::connected, this,
                     [this, socket] { socketConnected(socket); });
    QObject::connect(socket, &QWebSocket::disconnected, this,
                     [this, socket] { socketClosed(socket); });
    // Qt 6.4 names the error signal error(), overloaded with the getter.
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError error) {
                         socketFailed(socket, "error", int(error));
                     });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this, socket](const QString& text) { textReceived(socket, text); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [this, socket](const QByteArray& bytes) { binaryReceived(socket, bytes); });

    qCDebug(lcRelay) << "opening, attempt" << m_openAttempts;
    m_openTimer->start(kOpenTimeout);
    // May fail at once (a malformed address) and drop the socket before returning.
    socket->open(m_url);
}

void RelayClient::drop(bool reconnect) {
    m_pingTimer->stop();
    m_openTimer->stop();
    if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
        // Cleared before closing: whatever the socket still signals is no longer current.
        if (socket->state() == QAbstractSocket::ConnectedState) {
            QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            m_clock.singleShot(kCloseGrace, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
    if (m_isConnected) {
        m_isConnected = false;
        qCDebug(lcRelay) << "connection lost";
        if (m_delegate)
            m_delegate->relayConnectionChanged(false);
    }
    if (reconnect)
        scheduleReconnect();
}

void RelayClient::scheduleReconnect() {
    if (!m_wantConnected)
        return;
    const double delay = m_backoff;
    m_backoff = std::min(m_backoff * 2.0, kMaxBackoff);
    qCDebug(lcRelay) << "reconnecting in" << delay << "s";
    // One pending reconnect at a time: a new schedule replaces the old one.
    m_reconnectTimer->start(Milliseconds(qint64(std::llround(delay * 1000.0))));
}

void RelayClient::startPing() {
    m_pingTimer->stop();
    m_pingTimer->setSingleShot(false);
    m_pingTimer->start(kPingInterval);
}

void RelayClient::pingTick() {
    if (!m_isConnected)
        return;
    if (m_lastPong.msecsTo(m_clock.now()) > kSilenceLimit.count()) {
        qCDebug(lcRelay) << "relay silent for more than" << kSilenceLimit.count() / 1000 << "s";
        drop(true);
        return;
    }
    if (m_socket)
        m_socket->sendTextMessage(kPingText);
}

void RelayClient::socketConnected(QWebSocket* socket) {
    if (socket != m_socket)
        return;
    m_openTimer->stop();
    m_isConnected = true;
    m_failure = {};
    m_backoff = 1.0;
    m_lastPong = m_clock.now();
    startPing();
    qCDebug(lcRelay) << "connected";
    if (m_delegate)
        m_delegate->relayConnectionChanged(true);
}

void RelayClient::socketFailed(QWebSocket* socket, const char* why, int code) {
    if (socket != m_socket)
        return;
    qCDebug(lcRelay) << "socket" << why << code;
    const bool opening = !m_isConnected;
    const RelayFailure failure = classify(*socket, code);
    drop(true);
    if (opening)
        attemptFailed(failure);
}

void RelayClient::attemptFailed(const RelayFailure& failure) {
    m_failure = failure;
    if (m_monitor && m_monitor->offline())
        m_failure = {RelayFailure::Kind::offline, 0};
    if (m_delegate)
        m_delegate->relayFailed(m_failure);
}

void RelayClient::socketClosed(QWebSocket* socket) {
    if (socket != m_socket)
        return;
    if (!m_isConnected || socket->closeCode() != kReplacedCloseCode) {
        m_replacedBackoff = 1.0;
        socketFailed(socket, "closed", socket->closeCode());
        return;
    }
    qCDebug(lcRelay) << "replaced by another connection of this pairing";
    // The back-off the open connection reset continues from the last replacement.
    m_backoff = m_replacedBackoff;
    m_replacedBackoff = std::min(m_replacedBackoff * 2.0, kMaxBackoff);
    drop(true);
    if (m_delegate)
        m_delegate->relayReplaced();
}

void RelayClient::textReceived(QWebSocket* socket, const QString& text) {
    if (socket != m_socket)
        return;
    ++m_messagesReceived;
    if (text == kPongText) {
        m_lastPong = m_clock.now();
        return;
    }
    const std::optional<Msg> msg = Msg::decode(text.toUtf8());
    if (!msg) {
        qCDebug(lcRelay) << "undecodable text message dropped," << text.size() << "characters";
        return;
    }
    m_lastPong = m_clock.now();
    if (m_delegate)
        m_delegate->relayReceived(*msg);
}

void RelayClient::binaryReceived(QWebSocket* socket, const QByteArray& bytes) {
    if (socket != m_socket)
        return;
    ++m_messagesReceived;
    m_lastPong = m_clock.now();
    if (m_delegate)
        m_delegate->relayReceivedAudio(bytes);
}

} // namespace amarel
