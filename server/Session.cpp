#include "server/Session.h"

#include "platform/Clock.h"
#include "server/QueueBudget.h"
#include "server/WriteFlusher.h"

#include <QTcpSocket>
#include <QWebSocket>

namespace amarel {
namespace {
// A peer that does not answer our close frame within this time is cut off.
constexpr Milliseconds kCloseGrace{5000};
} // namespace

Session::Session(QWebSocket* socket, QString room, char role, SendQueue::Limits limits,
                 Clock& clock, QueueBudget* budget, WriteFlusher* flusher, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_room(std::move(room))
    , m_role(role)
    , m_queue(limits)
    , m_clock(clock)
    , m_budget(budget)
    , m_flusher(flusher) {
    m_socket->setParent(this);
    if (m_budget)
        m_budget->enroll(this);
    touch();
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        touch();
        if (!m_ended)
            Q_EMIT textReceived(text.toUtf8());
    });
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& frame) {
        touch();
        if (!m_ended)
            Q_EMIT binaryReceived(frame);
    });
    connect(m_socket, &QWebSocket::pong, this, [this] { touch(); });
    connect(m_socket, &QWebSocket::bytesWritten, this, [this] { pump(); });
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        finish();
        deleteLater();
    });
}

Session::~Session() {
    if (m_budget) {
        m_budget->leave(this);
        m_budget->change(-m_accounted);
    }
}

void Session::bindTransport(QTcpSocket* transport) {
    m_transport = transport;
    if (!m_transport)
        return;
    // Connected after the WebSocket's own handler: runs once it has taken what it could.
    connect(m_transport, &QIODevice::readyRead, this, [this] { fitReadBuffer(); });
    fitReadBuffer();
}

qint64 Session::unreadBytes() const {
    return m_transport ? m_transport->bytesAvailable() : 0;
}

void Session::fitReadBuffer() {
    // The WebSocket takes a frame's payload only once all of it is buffered (it may have taken
    // the header, at most 14 bytes): a buffer still that full after it ran holds part of a
    // frame larger than the buffer, which then grows, to the largest frame at most. Otherwise
    // the buffer stays small.
    constexpr qint64 kHeader = 14;
    const qint64 limit = m_transport->readBufferSize();
    const qint64 unread = m_transport->bytesAvailable();
    const qint64 largest = kMaxMessageBytes + kHeader;
    if (unread >= limit - kHeader && limit < largest)
        m_transport->setReadBufferSize(qMin(largest, limit * 2));
    else if (unread < kReadBufferBytes && limit != kReadBufferBytes)
        m_transport->setReadBufferSize(kReadBufferBytes);
}

void Session::account() {
    const qint64 now = m_ended ? 0 : queuedBytes();
    const qint64 delta = now - m_accounted;
    m_accounted = now;
    if (m_budget && delta != 0)
        m_budget->change(delta);
}

void Session::touch() {
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
}

bool Session::sendText(QByteArray utf8, QString storeId) {
    if (m_ended)
        return false;
    if (!m_queue.pushText(std::move(utf8), std::move(storeId))) {
        close(QWebSocketProtocol::CloseCode(4001), QStringLiteral("send queue full"));
        return false;
    }
    pump();
    return true;
}

void Session::sendBinary(QByteArray frame) {
    if (m_ended)
        return;
    m_queue.pushBinary(std::move(frame));
    pump();
}

void Session::pump() {
    if (m_ended)
        return;
    bool sent = false;
    while (m_socket->bytesToWrite() < kSocketHighWater) {
        std::optional<SendQueue::Item> item = m_queue.takeFront();
        if (!item)
            break;
        if (item->binary)
            m_socket->sendBinaryMessage(item->payload);
        else
            m_socket->sendTextMessage(QString::fromUtf8(item->payload));
        sent = true;
    }
    if (sent && m_flusher && m_transport)
        m_flusher->schedule(m_transport);
    account();
    if (m_notifyDrained && !m_ended && hasRoomForText())
        Q_EMIT drained();
}

qint64 Session::queuedBytes() const {
    return m_queue.bytes() + m_socket->bytesToWrite();
}

std::deque<SendQueue::Item> Session::takeUnsentKept() {
    std::deque<SendQueue::Item> kept;
    for (SendQueue::Item& item : m_queue.takeAll()) {
        if (!item.binary && !item.storeId.isEmpty())
            kept.push_back(std::move(item));
    }
    return kept;
}

void Session::ping() {
    if (!m_ended)
        m_socket->ping();
}

void Session::close(QWebSocketProtocol::CloseCode code, const QString& reason) {
    if (m_closing)
        return;
    m_closing = true;
    finish();
    m_socket->close(code, reason);
    m_clock.singleShot(kCloseGrace, this, [this] {
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->abort();
    });
}

void Session::finish() {
    if (m_ended)
        return;
    m_ended = true;
    account();
    Q_EMIT ended();
}

} // namespace amarel
