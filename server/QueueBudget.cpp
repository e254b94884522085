// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/QueueBudget.h"

#include "server/LimitLog.h"
#include "server/Session.h"

namespace amarel {

void QueueBudget::change(qint64 delta) {
    m_total += delta;
    if (m_total > m_maxBytes && !m_enforcing)
        enforce();
}

void QueueBudget::enforce() {
    m_enforcing = true;
    while (m_total > m_maxBytes) {
        Session* largest = nullptr;
        for (Session* session : std::as_const(m_sessions)) {
            if (session->isOpen() &&
                (!largest || session->accountedBytes() > largest->accountedBytes()))
                largest = session;
        }
        if (!largest || largest->accountedBytes() == 0)
            break;
        ++m_closed;
        if (m_log)
            m_log->reached("--max-queued-bytes");
        // Closing releases what the session held (it is no longer open, so it is not picked
        // again).
        largest->close(kCloseQueueFull, QStringLiteral("relay queues full"));
    }
    m_enforcing = false;
}

} // namespace amarel
