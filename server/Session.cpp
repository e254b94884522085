// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/Session.h"

#include "server/QueueBudget.h"

#include <QPointer>
#include <boost/asio/post.hpp>

namespace amarel {
namespace {
// A peer that does not answer our close frame within this time is cut off.
constexpr Milliseconds kCloseGrace{5000};
} // namespace

// The link's owner is set and the session is enrolled in the budget before the first read starts.
// touch() stamps the start time, so a member that never sends anything still has a last activity
// time from the moment of connecting.
Session::Session(std::shared_ptr<WsLink> link, QString room, char role, SendQueue::Limits limits,
                 Clock& clock, QueueBudget* budget, QObject* parent)
    : QObject(parent)
    , m_link(std::move(link))
    , m_room(std::move(room))
    , m_role(role)
    , m_queue(limits)
    , m_clock(clock)
    , m_budget(budget) {
    m_link->owner = this;
    if (m_budget)
        m_budget->enroll(this);
    touch();
    m_link->read();
}

// The link's owner is cleared before the abort. Then whatever this session still has counted goes
// back to the budget. After finish() that amount is already 0, because account() counts nothing
// once ended, so the return only matters when a session is deleted while still open.
Session::~Session() {
    m_link->owner = nullptr;
    m_link->abort();
    if (m_budget) {
        m_budget->leave(this);
        m_budget->change(-m_accounted);
    }
}

// Any read error ends the session. The delete is posted to the link's executor rather than done
// here, so the session is not destroyed inside its own callback. The QPointer makes it a delete of
// null if something else destroyed the session first.
void Session::linkRead(const boost::system::error_code& ec, bool text, bool complete) {
    if (ec) {
        // The connection is over, whoever ended it.
        finish();
        boost::asio::post(m_link->executor,
                          [session = QPointer<Session>(this)] { delete session.data(); });
        return;
    }
    touch();
    // The timer is made once and started only if it is not already running, so the deadline counts
    // from the first fragment of a message. Later fragments do not push it back. It is stopped
    // once the message completes.
    if (!complete) {
        if (!m_unfinished) {
            m_unfinished = m_clock.createTimer();
            m_unfinished->setSingleShot(true);
            m_unfinished->setCallback(
                [this] { close(kCloseIdle, QStringLiteral("message not finished")); });
        }
        if (!m_unfinished->isActive())
            m_unfinished->start(kFinishMessageWithin);
        account();
        m_link->read();
        return;
    }
    if (m_unfinished)
        m_unfinished->stop();
    // The message is copied out and the buffer emptied. If a large message grew the buffer beyond
    // kReadBufferBytes, for example to 4 MiB, its memory is given back. A 1 KiB message leaves the
    // 64 KiB capacity in place.
    boost::beast::flat_buffer& in = m_link->in;
    const auto data = in.cdata();
    const QByteArray message(static_cast<const char*>(data.data()), qsizetype(data.size()));
    in.consume(in.size());
    if (in.capacity() > std::size_t(kReadBufferBytes))
        in.shrink_to_fit();
    // This accounts after the consume, so the bytes just read no longer count against the budget.
    account();
    // Handed on before the next read, which is what holds a fast sender back.
    if (!m_ended) {
        if (text)
            Q_EMIT textReceived(message);
        else
            Q_EMIT binaryReceived(message);
    }
    m_link->read();
}

// A write finished, so the out buffer is cleared. After an error the link is aborted and nothing
// more is pumped. Otherwise the next queued item goes out.
void Session::linkWritten(const boost::system::error_code& ec) {
    m_writing = false;
    m_link->out.clear();
    if (ec) {
        m_link->abort();
        account();
        return;
    }
    pump();
}

// Only the difference from the last report reaches the budget. Example: 1000 counted before, now
// 300 queued plus 200 unread gives change(-500).
void Session::account() {
    const qint64 now = m_ended ? 0 : queuedBytes() + unreadBytes();
    const qint64 delta = now - m_accounted;
    m_accounted = now;
    if (m_budget && delta != 0)
        m_budget->change(delta);
}

void Session::touch() {
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
}

// A refused push closes the session with kCloseQueueFull. After the session has ended, nothing is
// queued and false is returned without closing again.
bool Session::sendText(QByteArray utf8, QString storeId) {
    if (m_ended)
        return false;
    if (!m_queue.pushText(std::move(utf8), std::move(storeId))) {
        close(kCloseQueueFull, QStringLiteral("send queue full"));
        return false;
    }
    pump();
    return true;
}

// Unlike sendText, a binary push never closes the session.
void Session::sendBinary(QByteArray frame) {
    if (m_ended)
        return;
    m_queue.pushBinary(std::move(frame));
    pump();
}

// At most one write is in flight at a time. The link is corked on the first write of a burst and
// uncorked once the queue is empty with no write pending. drained() is checked after every pump,
// so it can fire repeatedly while room remains.
void Session::pump() {
    if (m_ended)
        return;
    if (!m_writing) {
        if (std::optional<SendQueue::Item> item = m_queue.takeFront()) {
            // What comes in until this write completes joins it: one write to the socket per
            // burst instead of one per message.
            if (!m_corked) {
                m_corked = true;
                m_link->cork();
            }
            m_link->out = std::move(item->payload);
            m_writing = true;
            m_link->write(item->binary);
        } else if (m_corked) {
            m_corked = false;
            m_link->uncork();
        }
    }
    account();
    if (m_notifyDrained && !m_ended && hasRoomForText())
        Q_EMIT drained();
}

// The out buffer counts only while a write uses it, since linkWritten clears it.
qint64 Session::queuedBytes() const {
    return m_queue.bytes() + (m_writing ? qint64(m_link->out.size()) : 0) + m_link->bufferedBytes();
}

// This empties the whole queue. Only text items with a store id are returned; binary frames and
// unmarked text are dropped. The message already being written is not included.
std::deque<SendQueue::Item> Session::takeUnsentKept() {
    std::deque<SendQueue::Item> kept;
    for (SendQueue::Item& item : m_queue.takeAll()) {
        if (!item.binary && !item.storeId.isEmpty())
            kept.push_back(std::move(item));
    }
    return kept;
}

// Only one ping is outstanding at a time; linkPinged() clears the flag.
void Session::ping() {
    if (m_ended || m_pinging)
        return;
    m_pinging = true;
    m_link->ping();
}

// finish() runs first, so ended() is emitted and gathered data is uncorked ahead of the close
// frame. The grace timer holds the link by shared pointer and aborts it after 5 s if the peer
// never completes the handshake.
void Session::close(quint16 code, const QString& reason) {
    if (m_closing)
        return;
    m_closing = true;
    finish();
    m_link->close(code, reason.toStdString());
    m_closeTimer = m_clock.createTimer();
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setCallback([link = m_link] { link->abort(); });
    m_closeTimer->start(kCloseGrace);
}

// finish() is idempotent. account() runs after m_ended is set, so it reports 0 and the session's
// whole share returns to the budget.
void Session::finish() {
    if (m_ended)
        return;
    m_ended = true;
    // What was gathered leaves before any close frame.
    if (m_corked) {
        m_corked = false;
        m_link->uncork();
    }
    account();
    Q_EMIT ended();
}

} // namespace amarel
