#pragma once

#include "server/SendQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebSocketProtocol>

class QTcpSocket;
class QWebSocket;

namespace amarel {

class Clock;
class QueueBudget;
class WriteFlusher;

// The largest message a member may send; larger ones end its connection with code 1009.
inline constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;

// One member's WebSocket: what it sends comes out as signals; what the relay sends it goes
// through a bounded queue and only a little at a time into the socket, so a member that does
// not read cannot make the relay buffer without bound.
class Session : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `socket`. What it holds counts against `budget` when given; what it
    // sends is written at the end of the loop's pass through `flusher` when given.
    Session(QWebSocket* socket, QString room, char role, SendQueue::Limits limits, Clock& clock,
            QueueBudget* budget = nullptr, WriteFlusher* flusher = nullptr,
            QObject* parent = nullptr);
    ~Session() override;

    const QString& room() const { return m_room; }
    char role() const { return m_role; }
    bool isOpen() const { return !m_ended; }

    // False when the text could not be queued: the session has then been closed.
    bool sendText(QByteArray utf8, QString storeId = {});
    void sendBinary(QByteArray frame);
    // Ends the session with a close frame; the socket is aborted if the peer does not finish
    // the closing handshake in time. Emits ended() once.
    void close(QWebSocketProtocol::CloseCode code, const QString& reason);
    void ping();

    // The connection under the WebSocket, whose read buffer the session keeps small: a member
    // that sends faster than the relay forwards then waits in TCP, not in the relay's memory.
    void bindTransport(QTcpSocket* transport);
    qint64 unreadBytes() const;
    // The read buffer holds this much unless one message's frame needs more.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    // Bytes waiting in the queue plus bytes the socket has not yet written.
    qint64 queuedBytes() const;
    // What this session last counted against the relay's budget; 0 once it has ended.
    qint64 accountedBytes() const { return m_accounted; }
    // True while one more message of the largest size fits beside the queued text.
    bool hasRoomForText() const {
        return m_queue.textBytes() + kMaxMessageBytes <= m_queue.limits().maxBytes;
    }
    quint64 droppedFrames() const { return m_queue.droppedFrames(); }
    // Text messages marked for keeping that never reached the socket; taken once.
    std::deque<SendQueue::Item> takeUnsentKept();

    qint64 lastActivityMs() const { return m_lastActivityMs; }

    // While set, drained() tells when the queue has room for more text.
    void setNotifyDrained(bool notify) { m_notifyDrained = notify; }

    // How much the socket may hold before the queue stops handing it more.
    static constexpr qint64 kSocketHighWater = 64 * 1024;

Q_SIGNALS:
    void textReceived(const QByteArray& utf8);
    void binaryReceived(const QByteArray& frame);
    // The queue has room for more text (used to pace the delivery of kept messages).
    void drained();
    void ended();

private:
    void pump();
    void finish();
    void touch();
    void account();
    void fitReadBuffer();

    QWebSocket* m_socket;
    QPointer<QTcpSocket> m_transport;
    QString m_room;
    char m_role;
    SendQueue m_queue;
    Clock& m_clock;
    QueueBudget* m_budget;
    WriteFlusher* m_flusher;
    qint64 m_accounted = 0;
    qint64 m_lastActivityMs = 0;
    bool m_ended = false;
    bool m_closing = false;
    bool m_notifyDrained = false;
};

} // namespace amarel
