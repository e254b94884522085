// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"

#include <QList>
#include <atomic>

namespace amarel {

// A clock whose time moves only when the test advances it; due timers fire in order of
// their expiry, each seeing now() equal to its expiry time.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    ~VirtualClock() override;

    QDateTime now() const override;
    std::unique_ptr<Timer> createTimer() override;

    void advance(Milliseconds by);
    void advanceSeconds(double seconds) { advance(Milliseconds(qint64(seconds * 1000.0 + 0.5))); }
    // Number of timers currently armed.
    int activeTimers() const;

private:
    class VTimer;
    friend class VTimer;
    std::atomic<qint64> m_nowMs;
    QList<VTimer*> m_timers;
    quint64 m_sequence = 0;
};

} // namespace amarel
