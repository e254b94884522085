// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FailoverPair.h"

#include "protocol/Msg.h"

#include <QRandomGenerator>

namespace amarel::bench {
namespace {

// Each digit is drawn uniformly from the 16 characters: 10 digits name the room, and 64 form each
// member's secret.
QString randomHex(int digits) {
    QString out;
    for (int i = 0; i < digits; ++i)
        out += QLatin1Char("0123456789abcdef"[QRandomGenerator::global()->bounded(16)]);
    return out;
}

constexpr int kFrameIntervalMs = 60;
constexpr int kNoteIntervalMs = 700;
constexpr int kMaxBackoffMs = 30000;

} // namespace

// Both members join one room with different random secrets. The index in the room name ties it to
// this pair.
FailoverPair::FailoverPair(const QString& base, int index, FailoverTotals& totals, int backoffMs)
    : m_totals(totals)
    , m_initialBackoffMs(backoffMs)
    , m_index(index) {
    const QString room = base + QStringLiteral("/room/F%1-%2").arg(randomHex(10)).arg(index);
    m_a.url = QUrl(room + QStringLiteral("/ws?role=a&secret=") + randomHex(64));
    m_b.url = QUrl(room + QStringLiteral("/ws?role=b&secret=") + randomHex(64));
    wire(m_a, true);
    wire(m_b, false);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] { tick(); });
    connect(&m_notes, &QTimer::timeout, this, [this] { sendNote(); });
}

// The disconnected handler captures a reference to a member of this object, which lives as long as
// the pair. Both partnerOnline flags drop whichever side left. After close, nothing reconnects or
// counts as a cut.
void FailoverPair::wire(Member& member, bool isA) {
    member.backoffMs = m_initialBackoffMs;
    connect(&member.socket, &QWebSocket::textMessageReceived, this,
            [this, isA](const QString& text) { onText(isA, text); });
    connect(&member.socket, &QWebSocket::disconnected, this, [this, &member] {
        member.partnerOnline = false;
        (&member == &m_a ? m_b : m_a).partnerOnline = false;
        if (m_closing)
            return;
        noteCut();
        reconnect(member);
    });
    if (!isA) {
        connect(&member.socket, &QWebSocket::binaryMessageReceived, this,
                [this](const QByteArray&) {
                    ++m_totals.framesReceived;
                    ++m_received;
                    // The first frame after a cut closes it. Recovery is the time since the first
                    // drop. The loss is ticks since the cut minus frames received since then,
                    // never below zero: 50 ticks and 12 frames count 38 lost.
                    if (m_cutAtMs >= 0) {
                        // The room works again: both members on one node.
                        m_totals.recoveryMs.push_back(m_totals.clock.elapsed() - m_cutAtMs);
                        const quint64 ticks = m_ticks - m_ticksAtCut;
                        const quint64 got = m_received - m_receivedAtCut;
                        m_totals.framesLostInCut += ticks > got ? ticks - got : 0;
                        m_cutAtMs = -1;
                    }
                });
    }
}

// Only the first drop starts a cut, so the other member dropping during it does not move the
// start.
void FailoverPair::noteCut() {
    if (m_cutAtMs >= 0)
        return;
    m_cutAtMs = m_totals.clock.elapsed();
    m_ticksAtCut = m_ticks;
    m_receivedAtCut = m_received;
}

// A jitter of 0 to 99 ms spreads reconnections. Starting from 1000 ms, the waits run 1000, 2000,
// 4000, 8000, 16000, then 30000 instead of 32000. A socket no longer unconnected when the timer
// fires is left alone.
void FailoverPair::reconnect(Member& member) {
    const int wait = member.backoffMs + int(QRandomGenerator::global()->bounded(100));
    member.backoffMs = qMin(kMaxBackoffMs, member.backoffMs * 2);
    QTimer::singleShot(wait, this, [this, &member] {
        if (!m_closing && member.socket.state() == QAbstractSocket::UnconnectedState)
            member.socket.open(member.url);
    });
}

void FailoverPair::start() {
    m_a.socket.open(m_a.url);
    m_b.socket.open(m_b.url);
    QTimer::singleShot(QRandomGenerator::global()->bounded(kFrameIntervalMs), this,
                       [this] { m_frames.start(kFrameIntervalMs); });
    QTimer::singleShot(QRandomGenerator::global()->bounded(kNoteIntervalMs), this,
                       [this] { m_notes.start(kNoteIntervalMs); });
}

void FailoverPair::onText(bool isA, const QString& text) {
    Member& self = isA ? m_a : m_b;
    const std::optional<Msg> msg = Msg::decode(text.toUtf8());
    if (!msg)
        return;
    const MsgType type = msg->type();
    // A welcome resets the back-off. On a's welcome, the outbox is resent ordered by the number
    // after the last hyphen. So N3-10 follows N3-9, which string order would put first.
    if (type == MsgType::welcome) {
        self.backoffMs = m_initialBackoffMs;
        self.partnerOnline = msg->partnerOnline.value_or(false);
        // The program offers again what was never confirmed, oldest first.
        if (isA) {
            QStringList ids = m_outbox.keys();
            std::sort(ids.begin(), ids.end(), [](const QString& x, const QString& y) {
                return x.section(QLatin1Char('-'), -1).toInt() <
                       y.section(QLatin1Char('-'), -1).toInt();
            });
            for (const QString& id : ids)
                m_a.socket.sendTextMessage(QString::fromUtf8(m_outbox.value(id)));
        }
    } else if (type == MsgType::presence) {
        self.partnerOnline = msg->online.value_or(false);
    } else if (isA && (type == MsgType::stored || type == MsgType::ack) && msg->id) {
        m_outbox.remove(*msg->id);
    } else if (!isA && type == MsgType::note && msg->id) {
        if (m_seenByB.contains(*msg->id)) {
            if (m_totals.returnedAtMs >= 0)
                ++m_totals.repeatsAfterReturn;
            else
                ++m_totals.repeatsInCut;
        }
        m_seenByB.insert(*msg->id);
        Msg ack(MsgType::ack);
        ack.id = msg->id;
        m_b.socket.sendTextMessage(QString::fromUtf8(ack.encode()));
    }
}

// Ticks count even while a is disconnected, which is what makes lost frames countable. Each frame
// is 160 bytes of the low byte of a wrapping sequence number.
void FailoverPair::tick() {
    ++m_totals.frameTicks;
    ++m_ticks;
    if (m_a.socket.state() == QAbstractSocket::ConnectedState)
        m_a.socket.sendBinaryMessage(QByteArray(160, char(m_seq++)));
}

// The note enters the outbox before sending, so one made while a is down is offered at its next
// welcome.
void FailoverPair::sendNote() {
    Msg note(MsgType::note);
    note.id = QStringLiteral("N%1-%2").arg(m_index).arg(++m_noteSeq);
    note.store = true;
    note.text = QStringLiteral("note %1").arg(m_noteSeq);
    note.ts = 1767268800.0 + m_noteSeq;
    const QByteArray encoded = note.encode();
    m_outbox.insert(*note.id, encoded);
    m_made.insert(*note.id);
    ++m_totals.notesSent;
    if (m_a.socket.state() == QAbstractSocket::ConnectedState)
        m_a.socket.sendTextMessage(QString::fromUtf8(encoded));
}

int FailoverPair::missing() const {
    int count = 0;
    for (const QString& id : m_made)
        count += !m_seenByB.contains(id);
    return count;
}

// m_closing is set before the sockets close, so their disconnected handlers return early.
void FailoverPair::close() {
    m_closing = true;
    m_frames.stop();
    m_notes.stop();
    m_a.socket.close();
    m_b.socket.close();
}

} // namespace amarel::bench
