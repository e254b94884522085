// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PlayerQueue.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace amarel {

// A capacity below 1 is raised to 1, so the slot index taken modulo m_slots.size() never divides
// by zero.
PlayerQueue::PlayerQueue(int capacity)
    : m_slots(size_t(std::max(capacity, 1))) {}

// The counters only grow, and buffer i lives in slot i % size. Buffers and completions the audio
// thread has passed are freed here, on the main thread, so render never deallocates; the acquire
// load pairs with render's release store of m_read.
void PlayerQueue::reclaim() {
    const quint64 read = m_read.load(std::memory_order_acquire);
    while (m_reclaimed < read) {
        Slot& slot = m_slots[m_reclaimed % m_slots.size()];
        slot.samples = {};
        slot.playedBack = nullptr;
        ++m_reclaimed;
    }
}

bool PlayerQueue::hasRoom() {
    reclaim();
    // A slot counts as taken until it is reclaimed, not merely read. Example: with 4 slots, write
    // 4 and reclaimed 0, the ring is full; once reclaim reaches read 2, 4 - 2 < 4 leaves room.
    return m_write.load(std::memory_order_relaxed) - m_reclaimed < m_slots.size();
}

bool PlayerQueue::schedule(std::vector<float> samples, Completion playedBack, quint64 tag) {
    if (!hasRoom())
        return false;
    const quint64 write = m_write.load(std::memory_order_relaxed);
    Slot& slot = m_slots[write % m_slots.size()];
    slot.samples = std::move(samples);
    slot.playedBack = std::move(playedBack);
    slot.tag = tag;
    // The slot is filled before this release store, so the audio thread, which loads m_write with
    // acquire, never sees a half-written slot.
    m_write.store(write + 1, std::memory_order_release);
    return true;
}

void PlayerQueue::stop() {
    pause();
    const quint64 write = m_write.load(std::memory_order_relaxed);
    quint64 read = m_read.load(std::memory_order_relaxed);
    while (read < write) {
        Slot& slot = m_slots[read % m_slots.size()];
        // The completion may call back into the engine; take it out of the slot first.
        Completion done = std::move(slot.playedBack);
        slot.playedBack = nullptr;
        // m_read advances before the completion runs, so a completion that asks for pendingBuffers
        // already sees its own buffer gone.
        m_read.store(++read, std::memory_order_release);
        if (done)
            done();
    }
    // The next buffer must start at its first sample; reclaim then frees the dropped slots at
    // once.
    m_offset = 0;
    reclaim();
}

qint64 PlayerQueue::renderedOf(quint64 tag) const {
    // Read in the order the audio thread publishes them: a count of another buffer reads as 0.
    if (m_renderedTag.load(std::memory_order_acquire) != tag)
        return 0;
    const qint64 rendered = m_rendered.load(std::memory_order_acquire);
    // Rereading the tag catches the audio thread switching to another tagged buffer between the
    // two loads, whose fresh count would otherwise be reported under this tag.
    return m_renderedTag.load(std::memory_order_acquire) == tag ? rendered : 0;
}

void PlayerQueue::finishSlot(Slot& slot, quint64& read) {
    // Report it, then hand the slot back to the main thread, which frees it (the completion
    // must still be intact while it runs).
    if (slot.playedBack)
        slot.playedBack();
    m_offset = 0;
    m_read.store(++read, std::memory_order_release);
}

int PlayerQueue::pendingBuffers() const {
    return int(m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
}

void PlayerQueue::render(float* out, int count) {
    int done = 0;
    // While paused nothing is consumed, and the whole output becomes the silence written below.
    if (m_playing.load(std::memory_order_acquire)) {
        quint64 read = m_read.load(std::memory_order_relaxed);
        while (done < count) {
            if (read == m_write.load(std::memory_order_acquire))
                break;
            Slot& slot = m_slots[read % m_slots.size()];
            // Untagged buffers (tag 0) are never skipped; a skipped buffer is finished without
            // output, and its completion still runs.
            if (slot.tag != 0 && slot.tag <= m_skipThrough.load(std::memory_order_acquire)) {
                finishSlot(slot, read);
                continue;
            }
            const size_t left = slot.samples.size() - m_offset;
            const size_t n = std::min(left, size_t(count - done));
            if (n > 0)
                std::memcpy(out + done, slot.samples.data() + m_offset, n * sizeof(float));
            done += int(n);
            m_offset += n;
            // The count restarts when a new tag is reached: m_rendered is zeroed before
            // m_renderedTag is published, which is the order renderedOf relies on.
            if (slot.tag != 0) {
                if (m_renderedTag.load(std::memory_order_relaxed) != slot.tag) {
                    m_rendered.store(0, std::memory_order_relaxed);
                    m_renderedTag.store(slot.tag, std::memory_order_release);
                }
                m_rendered.fetch_add(qint64(n), std::memory_order_release);
            }
            // An empty buffer arrives here with n = 0 and is finished at once.
            if (m_offset >= slot.samples.size())
                finishSlot(slot, read);
        }
    }
    if (done < count)
        std::memset(out + done, 0, size_t(count - done) * sizeof(float));
}

} // namespace amarel
