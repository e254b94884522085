// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace amarel::bench {

// What all pairs of a failover run add up to.
struct FailoverTotals {
    QElapsedTimer clock; // milliseconds since the run started
    int bothOnline = 0;
    quint64 frameTicks = 0;         // frames a had to send, connected or not
    quint64 framesReceived = 0;     // frames b got
    quint64 notesSent = 0;          // distinct note ids a made
    quint64 repeatsInCut = 0;       // ids b got again before the node came back
    quint64 repeatsAfterReturn = 0; // ids b got again after the node came back
    qint64 returnedAtMs = -1;       // when the killed node was back (from the run's script)
    std::vector<qint64> recoveryMs; // per cut pair: first drop to first frame through again
    quint64 framesLostInCut = 0;
};

// One room of two members that behave like the program: both reconnect after a drop with a
// doubling back-off; a streams audio-sized frames and sends kept notes with ids, offering
// again each note neither "stored" nor acknowledged when it reconnects; b acknowledges every
// note and counts those it saw before.
class FailoverPair : public QObject {
public:
    FailoverPair(const QString& base, int index, FailoverTotals& totals, int backoffMs);
    void start();
    void stopNotes() { m_notes.stop(); }
    // Notes a still waits to see confirmed.
    int unconfirmed() const { return int(m_outbox.size()); }
    // Ids a made that b never got.
    int missing() const;
    void close();

private:
    struct Member {
        QWebSocket socket;
        QUrl url;
        int backoffMs = 0;
        bool partnerOnline = false;
    };
    void wire(Member& member, bool isA);
    void reconnect(Member& member);
    void onText(bool isA, const QString& text);
    void tick();
    void sendNote();
    void noteCut();

    FailoverTotals& m_totals;
    Member m_a;
    Member m_b;
    int m_initialBackoffMs;
    QTimer m_frames;
    QTimer m_notes;
    quint16 m_seq = 0;
    int m_noteSeq = 0;
    int m_index;
    QHash<QString, QByteArray> m_outbox; // id -> encoded note
    QSet<QString> m_made;
    QSet<QString> m_seenByB;
    qint64 m_cutAtMs = -1;
    quint64 m_ticks = 0;
    quint64 m_received = 0;
    quint64 m_ticksAtCut = 0;
    quint64 m_receivedAtCut = 0;
    bool m_closing = false;
};

} // namespace amarel::bench
