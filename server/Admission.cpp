// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/Admission.h"

#include "platform/Clock.h"

namespace amarel {
namespace {
// Past this many addresses, buckets that have filled up again are forgotten.
constexpr qsizetype kBucketsBeforeSweep = 4096;
} // namespace

// The count rises before the check, so a refused connection is counted too, and each arrive needs
// a matching release. With the default limit of 256, the 257th connection gets tooManyConnections
// and the count stays at 257 until one is released.
Admission::Verdict Admission::arrive(const QHostAddress& address) {
    std::lock_guard lock(m_mutex);
    int& count = m_connections[address];
    ++count;
    if (count > m_limits.maxConnectionsPerAddress)
        return Verdict::tooManyConnections;
    // A token is spent only by connections that are under the connection limit.
    return takeToken(address) ? Verdict::admit : Verdict::tooFast;
}

void Admission::hold(const QHostAddress& address) {
    std::lock_guard lock(m_mutex);
    ++m_connections[address];
}

// Releasing an address that has no count does nothing. Erasing the entry at zero keeps the map
// from growing.
void Admission::release(const QHostAddress& address) {
    std::lock_guard lock(m_mutex);
    const auto it = m_connections.find(address);
    if (it == m_connections.end())
        return;
    if (--*it <= 0)
        m_connections.erase(it);
}

// Runs with m_mutex already held by arrive.
bool Admission::takeToken(const QHostAddress& address) {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    const double burst = m_limits.upgradeBurst;
    // The sweep runs only when the map is full and a new address arrives. It drops buckets that
    // would already be full again, which is the same state a fresh bucket starts in, so forgetting
    // them changes no verdict.
    if (m_buckets.size() >= kBucketsBeforeSweep && !m_buckets.contains(address)) {
        for (auto it = m_buckets.begin(); it != m_buckets.end();) {
            const double refilled =
                it->tokens + (now - it->updatedMs) / 1000.0 * m_limits.upgradesPerSecond;
            it = refilled >= burst ? m_buckets.erase(it) : std::next(it);
        }
    }
    auto it = m_buckets.find(address);
    if (it == m_buckets.end())
        it = m_buckets.insert(address, Bucket{burst, now});
    Bucket& bucket = *it;
    // qMax ignores a clock that went backwards, and the total is capped at the burst. For example,
    // at 20 per second, 0.5 tokens after 30 ms becomes 1.1, which admits the connection and leaves
    // 0.1.
    bucket.tokens = qMin(burst, bucket.tokens + qMax<qint64>(0, now - bucket.updatedMs) / 1000.0 *
                                                    m_limits.upgradesPerSecond);
    bucket.updatedMs = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

} // namespace amarel
