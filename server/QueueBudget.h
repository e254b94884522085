// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QtGlobal>

namespace amarel {

class LimitLog;
class Session;

// The bytes all connections hold for their members, against one bound for the relay: when
// the sum goes over it, the connection holding the most is closed, as a full queue is.
class QueueBudget {
public:
    explicit QueueBudget(qint64 maxBytes, LimitLog* log = nullptr)
        : m_maxBytes(maxBytes)
        , m_log(log) {}

    void enroll(Session* session) { m_sessions.insert(session); }
    void leave(Session* session) { m_sessions.remove(session); }
    // A session's holding changed by `delta`; may close sessions before it returns.
    void change(qint64 delta);

    qint64 total() const { return m_total; }
    qint64 maxBytes() const { return m_maxBytes; }
    // How often the bound made the relay close a connection.
    quint64 closedForSpace() const { return m_closed; }

private:
    void enforce();

    qint64 m_maxBytes;
    LimitLog* m_log;
    qint64 m_total = 0;
    quint64 m_closed = 0;
    bool m_enforcing = false;
    QSet<Session*> m_sessions;
};

} // namespace amarel
