// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <vector>

namespace amarel {

// The engine's player: buffers scheduled on the main thread and pulled, in order, by the
// device's render callback on the audio thread. A single-producer single-consumer ring:
// the audio thread never locks, waits or allocates; buffers it has finished are freed by
// the main thread on its next call. While paused, or with nothing queued, render writes
// silence, which keeps the output running.
class PlayerQueue {
public:
    using Completion = std::function<void()>;

    explicit PlayerQueue(int capacity = 256);

    // Main thread.
    bool hasRoom();
    // Queues `samples`; `playedBack` runs on the audio thread once the last of them has been
    // rendered (or skipped). False (nothing queued) when the ring is full. A buffer with a tag
    // (above 0) can be skipped, and what of it was rendered is counted.
    bool schedule(std::vector<float> samples, Completion playedBack, quint64 tag = 0);
    // Main thread: buffers tagged `tag` or lower are skipped from the next render on, also the
    // one being rendered; tags are expected to grow.
    void skipThrough(quint64 tag) { m_skipThrough.store(tag, std::memory_order_release); }
    // Samples rendered so far of the buffer tagged `tag`; 0 before its first render.
    qint64 renderedOf(quint64 tag) const;
    void play() { m_playing.store(true, std::memory_order_release); }
    void pause() { m_playing.store(false, std::memory_order_release); }
    bool isPlaying() const { return m_playing.load(std::memory_order_acquire); }
    // Main thread, only while render cannot run (the device is stopped): pauses, drops all
    // queued audio and runs the completions of the dropped buffers, as a stopped player does.
    void stop();
    // Buffers queued and not yet fully rendered.
    int pendingBuffers() const;

    // Audio thread: fills all `count` samples.
    void render(float* out, int count);

private:
    struct Slot {
        std::vector<float> samples;
        Completion playedBack;
        quint64 tag = 0;
    };
    void finishSlot(Slot& slot, quint64& read);
    void reclaim();

    std::vector<Slot> m_slots;
    std::atomic<quint64> m_write{0}; // written by the main thread
    std::atomic<quint64> m_read{0};  // written by the audio thread
    quint64 m_reclaimed = 0;         // main thread
    size_t m_offset = 0;             // audio thread: position inside the slot at m_read
    std::atomic<bool> m_playing{false};
    std::atomic<quint64> m_skipThrough{0}; // written by the main thread
    std::atomic<quint64> m_renderedTag{0}; // written by the audio thread, with m_rendered
    std::atomic<qint64> m_rendered{0};
};

} // namespace amarel
