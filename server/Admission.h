// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QHostAddress>
#include <mutex>

namespace amarel {

class Clock;

// Who may open a connection: at most so many at once from one address, and upgrades from one
// address at a steady rate with a burst (a token bucket per address). Shared by the relay's
// loops, so every call takes a lock (once per connection, never per message).
class Admission {
public:
    struct Limits {
        int maxConnectionsPerAddress = 256;
        double upgradesPerSecond = 20;
        int upgradeBurst = 40;
    };
    enum class Verdict { admit, tooManyConnections, tooFast };

    Admission(Limits limits, Clock& clock)
        : m_limits(limits)
        , m_clock(clock) {}

    // A new TCP connection from `address`. Every connection, admitted or not, is counted until
    // released.
    Verdict arrive(const QHostAddress& address);
    // One more connection from `address` without a new upgrade: one that moves to another loop.
    void hold(const QHostAddress& address);
    void release(const QHostAddress& address);

    int connections(const QHostAddress& address) const {
        std::lock_guard lock(m_mutex);
        return m_connections.value(address);
    }

private:
    bool takeToken(const QHostAddress& address);

    struct Bucket {
        double tokens = 0;
        qint64 updatedMs = 0;
    };
    mutable std::mutex m_mutex;
    Limits m_limits;
    Clock& m_clock;
    QHash<QHostAddress, int> m_connections;
    QHash<QHostAddress, Bucket> m_buckets;
};

} // namespace amarel
