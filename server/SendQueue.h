// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

namespace amarel {

// The messages waiting for one connection's socket. Audio frames are expendable: when the
// queue is over its bounds the oldest frames go first. Text is never dropped: a text message
// that does not fit even after every frame is gone is refused, and the caller ends the
// connection.
class SendQueue {
public:
    struct Limits {
        qint64 maxBytes = 8 * 1024 * 1024;
        qint64 maxAudioBytes = 64 * 1024;
    };

    struct Item {
        bool binary = false;
        QByteArray payload; // UTF-8 for text
        QString storeId;    // set for a text message that the relay keeps if never sent
        quint64 sequence = 0;
    };

    explicit SendQueue(Limits limits)
        : m_limits(limits) {}

    // False when the text cannot be queued within the bounds; nothing is queued then.
    bool pushText(QByteArray utf8, QString storeId = {});
    // Drops the oldest frames (or this one) to stay within the bounds; a frame over the audio
    // bound is taken when no other frame waits.
    void pushBinary(QByteArray frame);

    std::optional<Item> takeFront();
    // Everything still queued, in order; the queue is empty afterwards.
    std::deque<Item> takeAll();

    bool isEmpty() const { return m_text.empty() && m_audio.empty(); }
    qint64 bytes() const { return m_textBytes + m_audioBytes; }
    qint64 textBytes() const { return m_textBytes; }
    qint64 audioBytes() const { return m_audioBytes; }
    qsizetype audioFrames() const { return qsizetype(m_audio.size()); }
    quint64 droppedFrames() const { return m_droppedFrames; }
    const Limits& limits() const { return m_limits; }

private:
    void dropOldestFrame();

    Limits m_limits;
    std::deque<Item> m_text;
    std::deque<Item> m_audio;
    qint64 m_textBytes = 0;
    qint64 m_audioBytes = 0;
    quint64 m_droppedFrames = 0;
    quint64 m_nextSequence = 0;
};

} // namespace amarel
