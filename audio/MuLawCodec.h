// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioCodec.h"

namespace amarel {

// G.711 mu-law by the reference coder's rule, on single 16-bit samples.
quint8 muLawEncodeSample(qint16 sample);
qint16 muLawDecodeSample(quint8 byte);

// 20 ms at 16 kHz per packet, one byte per sample.
class MuLawEncoder final : public AudioEncoder {
public:
    static constexpr quint32 blockSamples = 320;

    CodecID codec() const override { return CodecID::mulaw; }
    AudioFormat inputFormat() const override { return AudioFormats::pcm16; }
    quint32 frameSize() const override { return blockSamples; }
    bool encodeInto(const float* samples, QByteArray& packet) override;
};

// Expands to 16 kHz and brings it to 48 kHz by linear interpolation, three output samples
// per byte; every packet starts its interpolation afresh, so the decoder has no state.
class MuLawDecoder final : public AudioDecoder {
public:
    std::optional<std::vector<float>> decode(QByteArrayView packet) override;
    // The same into caller-owned memory of 3 × packet.size() samples.
    static void decodeInto(QByteArrayView packet, float* out);
};

} // namespace amarel
