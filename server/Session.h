// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "server/SendQueue.h"
#include "server/WsLink.h"

#include <QObject>
#include <QString>
#include <memory>

namespace amarel {

class QueueBudget;

// The largest message a member may send; larger ones end its connection with code 1009.
inline constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;

// The close codes the relay sends.
inline constexpr quint16 kCloseGoingAway = 1001;
inline constexpr quint16 kCloseReplaced = 4000;
inline constexpr quint16 kCloseQueueFull = 4001;
inline constexpr quint16 kCloseIdle = 4002;
inline constexpr quint16 kCloseSecretMismatch = 4003;

// One member's WebSocket: what it sends comes out as signals, one message per read, and the
// next read starts only once that message has been handed on, so a member that sends faster
// than the relay forwards waits in TCP, not in the relay's memory. What the relay sends it goes
// through a bounded queue; what has piled up there leaves in one write.
class Session : public QObject, private LinkOwner {
    Q_OBJECT
public:
    // What it holds counts against `budget` when given.
    Session(std::shared_ptr<WsLink> link, QString room, char role, SendQueue::Limits limits,
            Clock& clock, QueueBudget* budget = nullptr, QObject* parent = nullptr);
    ~Session() override;

    const QString& room() const { return m_room; }
    char role() const { return m_role; }
    bool isOpen() const { return !m_ended; }

    // False when the text could not be queued: the session has then been closed.
    bool sendText(QByteArray utf8, QString storeId = {});
    void sendBinary(QByteArray frame);
    // Ends the session with a close frame; the connection is cut if the peer does not finish
    // the closing handshake in time. Emits ended() once.
    void close(quint16 code, const QString& reason);
    void ping();

    // Input read from the socket and not yet made into a message.
    qint64 unreadBytes() const { return qint64(m_link->in.size()); }
    // The read buffer keeps this much between messages; a larger message grows it for itself.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    // Bytes waiting in the queue, the message being written and what the link gathered.
    qint64 queuedBytes() const;
    // What this session last counted against the relay's budget: its queue and the message it
    // is still reading; 0 once it has ended.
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

    // How much beyond the queue is gathered for one write to the socket; a single larger
    // message goes alone.
    static constexpr qint64 kSocketHighWater = 64 * 1024;
    // A message begun must be complete within this time, or the member is closed as idle:
    // pings keep a connection open, not the half message it holds here. 4 MiB in a minute
    // wants about 600 kbit/s; the program's messages are far smaller.
    static constexpr Milliseconds kFinishMessageWithin{60 * 1000};

Q_SIGNALS:
    void textReceived(const QByteArray& utf8);
    void binaryReceived(const QByteArray& frame);
    // The queue has room for more text (used to pace the delivery of kept messages).
    void drained();
    void ended();

private:
    void linkRead(const boost::system::error_code& ec, bool text, bool complete) override;
    void linkWritten(const boost::system::error_code& ec) override;
    void linkPinged() override { m_pinging = false; }
    void linkControl() override { touch(); }
    // The member is gone for the room as soon as it says so, before its client sees the reply.
    void linkPeerClosing() override { finish(); }

    void pump();
    void finish();
    void touch();
    void account();

    std::shared_ptr<WsLink> m_link;
    QString m_room;
    char m_role;
    SendQueue m_queue;
    Clock& m_clock;
    QueueBudget* m_budget;
    std::unique_ptr<Timer> m_closeTimer;
    // Runs while a message is begun and not yet complete.
    std::unique_ptr<Timer> m_unfinished;
    qint64 m_accounted = 0;
    qint64 m_lastActivityMs = 0;
    bool m_ended = false;
    bool m_closing = false;
    bool m_writing = false;
    bool m_corked = false;
    bool m_pinging = false;
    bool m_notifyDrained = false;
};

} // namespace amarel
