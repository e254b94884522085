// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioCodec.h"

#include <QList>
#include <memory>

namespace amarel {

// The bit rates we offer the Opus encoder, in bits per second.
const QList<int>& opusApplicableBitRates();
// The entry nearest to `wanted`; on a tie the earlier entry wins. Nothing for an empty list.
std::optional<int> chooseBitRate(int wanted, const QList<int>& applicable);

// libopus at 48 kHz mono, 20 ms (960-sample) packets, voice-over-IP tuning. The encoder's
// state carries over from packet to packet.
class OpusEncoder final : public AudioEncoder {
public:
    static constexpr quint32 blockSamples = 960;
    // Room for any single packet (libopus writes at most 1275 bytes for one 20 ms frame).
    static constexpr int maxPacketBytes = 1500;
    static constexpr int encoderComplexity = 6;

    // Nothing when libopus cannot make an encoder.
    static std::unique_ptr<OpusEncoder> create(int bitRate);
    ~OpusEncoder() override;

    CodecID codec() const override { return CodecID::opus; }
    AudioFormat inputFormat() const override { return AudioFormats::pcm48; }
    quint32 frameSize() const override { return blockSamples; }
    bool encodeInto(const float* samples, QByteArray& packet) override;
    int bitRate() const { return m_bitRate; }
    // Samples by which the decoded signal lags the input.
    int lookahead() const;

private:
    struct State; // libopus's encoder, kept out of this header (its C name is ours too)
    OpusEncoder(std::unique_ptr<State> state, int bitRate);
    std::unique_ptr<State> m_state;
    int m_bitRate;
};

class OpusDecoder final : public AudioDecoder {
public:
    // 40 ms: the longest packet we accept.
    static constexpr int maxSamples = 1920;

    static std::unique_ptr<OpusDecoder> create();
    ~OpusDecoder() override;

    std::optional<std::vector<float>> decode(QByteArrayView packet) override;
    // Decodes into caller-owned memory of maxSamples; the sample count, or 0 on failure.
    int decodeInto(QByteArrayView packet, float* out);
    // The samples a packet announces in its header, without decoding; 0 for one that
    // decodeInto refuses by its header (malformed, or longer than maxSamples).
    static int packetSamples(QByteArrayView packet);

private:
    struct State;
    explicit OpusDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace amarel
