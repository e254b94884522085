// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <vector>

namespace amarel {

// What the audio thread hands to the main thread: live frames, microphone levels and counts
// of played-back samples. One producer (the audio thread) and one consumer (the main thread)
// on rings made once, so the producer never takes a lock and never allocates. A full ring
// drops what does not fit.
class AudioHandoff {
public:
    // `frameBytes` and `levelSlots` are rounded up to powers of two.
    explicit AudioHandoff(qsizetype frameBytes = 256 * 1024, int levelSlots = 1024);

    // Producer.
    bool pushFrame(const char* data, qsizetype size);
    bool pushLevel(float level);
    void addPlayed(qint64 samples) { m_played.fetch_add(samples, std::memory_order_acq_rel); }

    // Consumer, oldest first.
    bool popFrame(QByteArray& frame);
    bool popLevel(float& level);
    qint64 takePlayed() { return m_played.exchange(0, std::memory_order_acq_rel); }
    int droppedFrames() const { return m_droppedFrames.load(std::memory_order_relaxed); }

private:
    void copyIn(quint64 at, const char* data, qsizetype size);
    void copyOut(quint64 at, char* data, qsizetype size) const;

    std::vector<char> m_bytes;
    std::atomic<quint64> m_frameHead{0}; // bytes written, by the producer
    std::atomic<quint64> m_frameTail{0}; // bytes read, by the consumer
    std::vector<float> m_levels;
    std::atomic<quint64> m_levelHead{0};
    std::atomic<quint64> m_levelTail{0};
    std::atomic<qint64> m_played{0};
    std::atomic<int> m_droppedFrames{0};
};

} // namespace amarel
