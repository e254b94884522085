// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioFormats.h"
#include "protocol/Msg.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace amarel {

// A voice note (one frame of packets) decoded in one go. A note is at most 30 s long, so one
// that would decode to more is refused whatever its size on the wire: a few bytes per packet
// could otherwise ask for gigabytes.
class VoiceNoteDecoder {
public:
    // 30 s and a margin for the packets a recording still takes at its end.
    static constexpr qint64 maxSamples = qint64(AudioFormats::pcm48.sampleRate) * 36;

    // The samples the note's packets announce in their headers, counted without decoding and
    // no further than one past maxSamples. Nothing when it is no frame of a known codec.
    static std::optional<qint64> announcedSamples(QByteArrayView note);
    // False only for a note that announces more than maxSamples.
    static bool withinBound(QByteArrayView note);

    // Decodes into one buffer reused from note to note, with no allocation per packet. False
    // when it is no frame of a known codec, nothing decodes, or it exceeds maxSamples.
    bool decode(QByteArrayView note);
    const std::vector<float>& samples() const { return m_samples; }

private:
    std::vector<float> m_samples;
};

// The bytes of a received "voice" message: its `data` in strict Base64; nothing when absent
// or not Base64.
std::optional<QByteArray> voiceNoteBytes(const Msg& msg);

} // namespace amarel
