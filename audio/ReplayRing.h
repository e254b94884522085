// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

namespace amarel {

// The partner's live audio as it was decoded for playback, the last 60 s of it, so that what
// was said can be heard again. Made once at its full size and never grown: 60 s of 48 kHz mono
// in 16 bits is 2 880 000 samples, a budget of 5.5 MiB (floats would double it for nothing the
// ear hears). Kept in memory only.
//
// Positions count every sample ever written, so a span stays addressable until the ring wraps
// over it. Used on the main thread only, where the live frames are decoded: no lock and no
// allocation on any write.
class ReplayRing {
public:
    static constexpr int sampleRate = 48000;
    static constexpr qint64 capacity = qint64(sampleRate) * 60;
    static constexpr qint64 budgetBytes = capacity * qint64(sizeof(qint16));

    ReplayRing();

    void write(const float* samples, qint64 count);
    // Everything kept is forgotten; positions go on counting.
    void clear() { m_oldest = m_written; }

    // One past the last sample written.
    qint64 written() const { return m_written; }
    // The first position still held.
    qint64 oldest() const { return std::max(m_oldest, m_written - capacity); }
    qint64 size() const { return m_written - oldest(); }
    bool isEmpty() const { return size() == 0; }

    // The samples from `from` to `to`, limited to what is still held.
    std::vector<float> copy(qint64 from, qint64 to) const;

private:
    std::unique_ptr<qint16[]> m_samples;
    qint64 m_written = 0;
    qint64 m_oldest = 0;
};

} // namespace amarel
