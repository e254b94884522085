// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioHandoff.h"

#include <bit>
#include <cstring>

namespace amarel {
namespace {
// Each frame sits in the byte ring as this many bytes of native-order length, followed by the
// frame's bytes.
constexpr qsizetype lengthBytes = sizeof(quint32);
}

// Both rings are rounded up to a power of two so that `index & (size - 1)` replaces a modulo. The
// byte ring is at least 64 bytes, and a request of 100 becomes 128.
AudioHandoff::AudioHandoff(qsizetype frameBytes, int levelSlots)
    : m_bytes(std::bit_ceil(size_t(std::max<qsizetype>(frameBytes, 64))))
    , m_levels(std::bit_ceil(size_t(std::max(levelSlots, 1)))) {}

// A write that runs past the ring's end wraps to its front. With 128 bytes, at = 250 and size 10,
// start is 122, so 6 bytes go at the end and 4 at index 0. Size must not exceed the ring.
void AudioHandoff::copyIn(quint64 at, const char* data, qsizetype size) {
    const size_t start = size_t(at & (m_bytes.size() - 1));
    const size_t first = std::min(size_t(size), m_bytes.size() - start);
    std::memcpy(m_bytes.data() + start, data, first);
    std::memcpy(m_bytes.data(), data + first, size_t(size) - first);
}

void AudioHandoff::copyOut(quint64 at, char* data, qsizetype size) const {
    const size_t start = size_t(at & (m_bytes.size() - 1));
    const size_t first = std::min(size_t(size), m_bytes.size() - start);
    std::memcpy(data, m_bytes.data() + start, first);
    std::memcpy(data + first, m_bytes.data(), size_t(size) - first);
}

// Head and tail only ever grow, so head minus tail is the fill. Because of the prefix, a frame
// needs size + 4 free bytes. The release store publishes the head only after the prefix and the
// bytes are written.
bool AudioHandoff::pushFrame(const char* data, qsizetype size) {
    const quint64 head = m_frameHead.load(std::memory_order_relaxed);
    const quint64 used = head - m_frameTail.load(std::memory_order_acquire);
    if (size < 0 || used + quint64(lengthBytes + size) > m_bytes.size()) {
        m_droppedFrames.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const quint32 length = quint32(size);
    copyIn(head, reinterpret_cast<const char*>(&length), lengthBytes);
    copyIn(head + lengthBytes, data, size);
    m_frameHead.store(head + lengthBytes + quint64(size), std::memory_order_release);
    return true;
}

// Acquiring the head makes the whole frame visible. Storing the tail only after copying out keeps
// the producer from overwriting bytes still being read.
bool AudioHandoff::popFrame(QByteArray& frame) {
    const quint64 tail = m_frameTail.load(std::memory_order_relaxed);
    if (tail == m_frameHead.load(std::memory_order_acquire))
        return false;
    quint32 length = 0;
    copyOut(tail, reinterpret_cast<char*>(&length), lengthBytes);
    frame.resize(qsizetype(length));
    copyOut(tail + lengthBytes, frame.data(), qsizetype(length));
    m_frameTail.store(tail + lengthBytes + length, std::memory_order_release);
    return true;
}

// When the ring is full the level is refused, and unlike frames it is not counted as dropped.
bool AudioHandoff::pushLevel(float level) {
    const quint64 head = m_levelHead.load(std::memory_order_relaxed);
    if (head - m_levelTail.load(std::memory_order_acquire) >= m_levels.size())
        return false;
    m_levels[size_t(head & (m_levels.size() - 1))] = level;
    m_levelHead.store(head + 1, std::memory_order_release);
    return true;
}

bool AudioHandoff::popLevel(float& level) {
    const quint64 tail = m_levelTail.load(std::memory_order_relaxed);
    if (tail == m_levelHead.load(std::memory_order_acquire))
        return false;
    level = m_levels[size_t(tail & (m_levels.size() - 1))];
    m_levelTail.store(tail + 1, std::memory_order_release);
    return true;
}

} // namespace amarel
