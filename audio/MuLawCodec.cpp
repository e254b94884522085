// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MuLawCodec.h"

#include <algorithm>
#include <bit>

namespace amarel {
namespace {
// From the G.711 reference coder: the bias moves every magnitude into a segment whose top
// bit is at least bit 7, and the clip keeps magnitude + bias within 15 bits.
constexpr int bias = 132;
constexpr int clip = 32635;
} // namespace

quint8 muLawEncodeSample(qint16 sample) {
    int pcm = sample;
    int sign = 0;
    if (pcm < 0) {
        sign = 0x80;
        pcm = -pcm;
    }
    pcm = std::min(pcm, clip) + bias;
    // Highest set bit among 14..8 gives segment 7..1; below that, segment 0.
    const int top = std::bit_width(unsigned(pcm)) - 1;
    const int segment = std::max(top - 7, 0);
    const int mantissa = (pcm >> (segment + 3)) & 0x0F;
    return quint8(~(sign | (segment << 4) | mantissa));
}

qint16 muLawDecodeSample(quint8 byte) {
    const int u = quint8(~byte);
    const int segment = (u >> 4) & 0x07;
    const int mantissa = u & 0x0F;
    const int magnitude = (((mantissa << 3) + bias) << segment) - bias;
    return qint16((u & 0x80) ? -magnitude : magnitude);
}

bool MuLawEncoder::encodeInto(const float* samples, QByteArray& packet) {
    if (!samples)
        return false;
    packet.resize(blockSamples);
    auto* out = reinterpret_cast<quint8*>(packet.data());
    for (quint32 k = 0; k < blockSamples; ++k) {
        const float x = samples[k];
        // `x < 1.0f` is false for NaN, which therefore maps to full scale like 1.0.
        const float scaled = x < 1.0f ? std::max(x, -1.0f) * 32767.0f : 32767.0f;
        out[k] = muLawEncodeSample(qint16(scaled)); // truncates toward zero
    }
    return true;
}

void MuLawDecoder::decodeInto(QByteArrayView packet, float* out) {
    const auto* bytes = reinterpret_cast<const quint8*>(packet.data());
    float previous = 0.0f;
    for (qsizetype k = 0; k < packet.size(); ++k) {
        const float current = float(muLawDecodeSample(bytes[k])) / 32768.0f;
        if (k == 0)
            previous = current;
        const float step = current - previous;
        *out++ = previous + step / 3.0f;
        *out++ = previous + 2.0f * step / 3.0f;
        *out++ = current;
        previous = current;
    }
}

std::optional<std::vector<float>> MuLawDecoder::decode(QByteArrayView packet) {
    if (packet.isEmpty())
        return std::nullopt;
    std::vector<float> pcm(size_t(packet.size()) * 3);
    decodeInto(packet, pcm.data());
    return pcm;
}

} // namespace amarel
