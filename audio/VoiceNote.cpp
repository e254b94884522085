// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/VoiceNote.h"

#include "audio/CodecID.h"
#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "protocol/AudioFrame.h"

#include <algorithm>
#include <memory>

namespace amarel {
namespace {

// Mu-law packets are 16 kHz, three output samples per byte.
constexpr qint64 muLawFactor = 3;

std::optional<CodecID> noteCodec(QByteArrayView note) {
    if (note.size() < AudioFrame::headerSize || quint8(note[0]) != AudioFrame::marker)
        return std::nullopt;
    return codecFromRaw(quint8(note[1]));
}

} // namespace

std::optional<qint64> VoiceNoteDecoder::announcedSamples(QByteArrayView note) {
    const auto codec = noteCodec(note);
    if (!codec)
        return std::nullopt;
    qint64 total = 0;
    AudioFrame::forEachPacket(note, [&](QByteArrayView packet) {
        total += *codec == CodecID::opus ? OpusDecoder::packetSamples(packet)
                                         : packet.size() * muLawFactor;
        return total <= maxSamples;
    });
    return std::min(total, maxSamples + 1);
}

bool VoiceNoteDecoder::withinBound(QByteArrayView note) {
    const auto announced = announcedSamples(note);
    return !announced || *announced <= maxSamples;
}

bool VoiceNoteDecoder::decode(QByteArrayView note) {
    m_samples.clear();
    const auto announced = announcedSamples(note);
    if (!announced || *announced > maxSamples)
        return false;
    // A note decoder of its own: live decoders keep their state.
    std::unique_ptr<OpusDecoder> opus;
    if (*noteCodec(note) == CodecID::opus && !(opus = OpusDecoder::create()))
        return false;
    // Room for what the headers announce and one packet more; never grown while decoding.
    m_samples.reserve(size_t(*announced + OpusDecoder::maxSamples));
    const size_t capacity = m_samples.capacity();
    bool fits = true;
    AudioFrame::forEachPacket(note, [&](QByteArrayView packet) {
        const size_t at = m_samples.size();
        const size_t most =
            opus ? size_t(OpusDecoder::maxSamples) : size_t(packet.size() * muLawFactor);
        if (at + most > capacity) {
            fits = false;
            return false;
        }
        m_samples.resize(at + most);
        const size_t n = opus ? size_t(opus->decodeInto(packet, m_samples.data() + at)) : most;
        if (!opus)
            MuLawDecoder::decodeInto(packet, m_samples.data() + at);
        m_samples.resize(at + n);
        fits = qint64(m_samples.size()) <= maxSamples;
        return fits;
    });
    if (!fits)
        m_samples.clear();
    return fits && !m_samples.empty();
}

std::optional<QByteArray> voiceNoteBytes(const Msg& msg) {
    if (!msg.data)
        return std::nullopt;
    // Non-Latin-1 characters become '?', which the strict decoding refuses like any other
    // character outside the Base64 alphabet.
    auto decoded = QByteArray::fromBase64Encoding(msg.data->toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

} // namespace amarel
