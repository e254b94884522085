// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/VirtualClock.h"

namespace amarel {

// Each timer adds itself to the clock's list when built and removes itself when destroyed.
// advance() walks that list to find due timers.
class VirtualClock::VTimer final : public Timer {
public:
    explicit VTimer(VirtualClock* clock)
        : m_clock(clock) {
        m_clock->m_timers.append(this);
    }
    // The clock's destructor clears `m_clock`, so a timer that outlives its clock leaves the freed
    // list alone.
    ~VTimer() override {
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }
    void start(Milliseconds interval) override {
        // A negative interval counts as zero. At now 1000 ms, start(250 ms) makes the timer due at
        // 1250. A fresh sequence number puts it after earlier-started timers due at the same
        // moment.
        m_interval = std::max<qint64>(interval.count(), 0);
        m_due = m_clock->m_nowMs.load() + m_interval;
        m_order = ++m_clock->m_sequence;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // A single-shot timer is disarmed before it fires, so the callback can restart it. A repeating
    // timer is rescheduled before it fires, so the callback can stop it.
    void expire() {
        if (m_singleShot) {
            m_active = false;
        } else {
            // A zero interval would fire forever within one advance.
            m_due += std::max<qint64>(m_interval, 1);
            m_order = ++m_clock->m_sequence;
        }
        fire();
    }

    VirtualClock* m_clock;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    quint64 m_order = 0;
    bool m_active = false;
};

VirtualClock::VirtualClock(QDateTime start)
    : m_nowMs(start.toMSecsSinceEpoch()) {}

VirtualClock::~VirtualClock() {
    for (VTimer* t : std::as_const(m_timers))
        t->m_clock = nullptr;
}

QDateTime VirtualClock::now() const {
    // Always reported in UTC, whatever time zone the start value had.
    return QDateTime::fromMSecsSinceEpoch(m_nowMs.load(), Qt::UTC);
}

std::unique_ptr<Timer> VirtualClock::createTimer() {
    return std::make_unique<VTimer>(this);
}

// Each pass rescans the whole list for the earliest armed timer due by `target`. Rescanning is
// needed because a callback may start, stop or destroy timers.
void VirtualClock::advance(Milliseconds by) {
    const qint64 target = m_nowMs.load() + by.count();
    for (;;) {
        VTimer* next = nullptr;
        for (VTimer* t : std::as_const(m_timers)) {
            if (!t->m_active || t->m_due > target)
                continue;
            // Equal due times fire in start order, lowest sequence number first.
            if (!next || t->m_due < next->m_due ||
                (t->m_due == next->m_due && t->m_order < next->m_order))
                next = t;
        }
        if (!next)
            break;
        // Time never moves back, even for a timer whose due time is already past.
        m_nowMs = std::max(m_nowMs.load(), next->m_due);
        // From 1000 ms, with repeating A (100 ms interval, due 1100) and B due 1200, advance(300)
        // fires A at 1100 and B at 1200. A, rescheduled after B, fires next at 1200, then again at
        // 1300.
        next->expire();
    }
    // Time ends exactly at the target, even when no timer fired.
    m_nowMs = target;
}

// Stopped or expired single-shot timers stay in the list but are not counted.
int VirtualClock::activeTimers() const {
    int n = 0;
    for (const VTimer* t : m_timers)
        n += t->m_active ? 1 : 0;
    return n;
}

} // namespace amarel
