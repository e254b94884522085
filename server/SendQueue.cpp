// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/SendQueue.h"

namespace amarel {

// Audio is given up for text: the oldest frames are dropped until the text fits under maxBytes. If
// it still does not fit once no frame is left, the queue keeps its current contents and the caller
// gets false.
bool SendQueue::pushText(QByteArray utf8, QString storeId) {
    const qint64 size = utf8.size();
    while (bytes() + size > m_limits.maxBytes && !m_audio.empty())
        dropOldestFrame();
    if (bytes() + size > m_limits.maxBytes)
        return false;
    m_textBytes += size;
    m_text.push_back(Item{false, std::move(utf8), std::move(storeId), m_nextSequence++});
    return true;
}

// Two bounds apply. With maxAudioBytes 64 KiB, 40 KiB of frames waiting and a 30 KiB frame
// arriving, the oldest frames are dropped until at most 34 KiB remain. If no frame can be dropped
// and the new frame still does not fit, the new frame itself is counted as dropped.
void SendQueue::pushBinary(QByteArray frame) {
    const qint64 size = frame.size();
    while ((m_audioBytes + size > m_limits.maxAudioBytes || bytes() + size > m_limits.maxBytes) &&
           !m_audio.empty())
        dropOldestFrame();
    // The audio bound limits how much waits, not the size of one frame: a frame larger than the
    // bound still goes out alone.
    if ((!m_audio.empty() && m_audioBytes + size > m_limits.maxAudioBytes) ||
        bytes() + size > m_limits.maxBytes) {
        ++m_droppedFrames;
        return;
    }
    m_audioBytes += size;
    m_audio.push_back(Item{true, std::move(frame), {}, m_nextSequence++});
}

void SendQueue::dropOldestFrame() {
    m_audioBytes -= m_audio.front().payload.size();
    m_audio.pop_front();
    ++m_droppedFrames;
}

// Text and audio wait in separate deques but share one sequence counter. Comparing the two front
// sequences therefore hands items out in the order they were pushed.
std::optional<SendQueue::Item> SendQueue::takeFront() {
    std::deque<Item>* from = nullptr;
    if (!m_text.empty() && (m_audio.empty() || m_text.front().sequence < m_audio.front().sequence))
        from = &m_text;
    else if (!m_audio.empty())
        from = &m_audio;
    else
        return std::nullopt;
    Item item = std::move(from->front());
    from->pop_front();
    (item.binary ? m_audioBytes : m_textBytes) -= item.payload.size();
    return item;
}

// Built on takeFront, so the result keeps the same push order and both byte counts end at zero.
std::deque<SendQueue::Item> SendQueue::takeAll() {
    std::deque<Item> all;
    while (auto item = takeFront())
        all.push_back(std::move(*item));
    return all;
}

} // namespace amarel
