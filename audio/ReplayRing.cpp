// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/ReplayRing.h"

#include <algorithm>
#include <cmath>

namespace amarel {

// Left uninitialised: pages that were never written cost nothing.
ReplayRing::ReplayRing()
    : m_samples(new qint16[size_t(capacity)]) {}

void ReplayRing::write(const float* samples, qint64 count) {
    // Only the newest `capacity` samples of a longer piece can stay.
    if (count > capacity) {
        samples += count - capacity;
        m_written += count - capacity;
        count = capacity;
    }
    for (qint64 i = 0; i < count; ++i) {
        const float clamped = std::clamp(samples[i], -1.0f, 1.0f);
        m_samples[size_t((m_written + i) % capacity)] = qint16(std::lrint(clamped * 32767.0f));
    }
    m_written += count;
}

std::vector<float> ReplayRing::copy(qint64 from, qint64 to) const {
    from = std::max(from, oldest());
    to = std::min(to, m_written);
    std::vector<float> out;
    if (to <= from)
        return out;
    out.resize(size_t(to - from));
    for (qint64 p = from; p < to; ++p)
        out[size_t(p - from)] = float(m_samples[size_t(p % capacity)]) / 32767.0f;
    return out;
}

} // namespace amarel
