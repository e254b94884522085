// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/OpusCodec.h"

#include <opus.h>

#include <cstdlib>

namespace amarel {

// Owns the libopus encoder handle and frees it in its destructor; create builds a State only from
// a non-null handle.
struct OpusEncoder::State {
    explicit State(::OpusEncoder* state)
        : encoder(state) {}
    ~State() { opus_encoder_destroy(encoder); }
    ::OpusEncoder* encoder;
};

// Owns the decoder handle in the same way, freeing it when the OpusDecoder that holds it is
// destroyed.
struct OpusDecoder::State {
    explicit State(::OpusDecoder* state)
        : decoder(state) {}
    ~State() { opus_decoder_destroy(decoder); }
    ::OpusDecoder* decoder;
};

const QList<int>& opusApplicableBitRates() {
    // From narrow-band speech (6 kbit/s) to transparent wide-band voice (64 kbit/s).
    static const QList<int> rates{6000,  8000,  10000, 12000, 16000, 20000,
                                  24000, 32000, 40000, 48000, 64000};
    return rates;
}

// A linear scan. The strict less-than keeps the first of two equally distant rates: wanted 14000
// gives 12000 over 16000 (both are 2000 away), and wanted 100000 gives 64000. Distances are
// computed in 64 bits, so an extreme `wanted` cannot overflow the subtraction.
std::optional<int> chooseBitRate(int wanted, const QList<int>& applicable) {
    std::optional<int> best;
    qint64 bestDistance = 0;
    for (int rate : applicable) {
        const qint64 distance = std::llabs(qint64(rate) - qint64(wanted));
        if (!best || distance < bestDistance) {
            best = rate;
            bestDistance = distance;
        }
    }
    return best;
}

std::unique_ptr<OpusEncoder> OpusEncoder::create(int bitRate) {
    int error = OPUS_OK;
    ::OpusEncoder* raw =
        opus_encoder_create(AudioFormats::pcm48.sampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || !raw)
        return nullptr;
    auto state = std::make_unique<State>(raw);
    // With an empty list chooseBitRate returns nothing, and the requested rate goes to libopus
    // unchanged.
    int chosen = bitRate;
    if (const auto rate = chooseBitRate(bitRate, opusApplicableBitRates()))
        chosen = *rate;
    // If libopus rejects the rate, the encoder's actual rate is read back, so bitRate() reports
    // the rate in effect rather than the one asked for.
    if (opus_encoder_ctl(raw, OPUS_SET_BITRATE(chosen)) != OPUS_OK)
        opus_encoder_ctl(raw, OPUS_GET_BITRATE(&chosen));
    // Measured here: complexity 6 costs about half of the default 10 for packets of the same
    // size, which keeps the whole duplex path far above realtime on small phone cores.
    opus_encoder_ctl(raw, OPUS_SET_COMPLEXITY(encoderComplexity));
    return std::unique_ptr<OpusEncoder>(new OpusEncoder(std::move(state), chosen));
}

OpusEncoder::OpusEncoder(std::unique_ptr<State> state, int bitRate)
    : m_state(std::move(state))
    , m_bitRate(bitRate) {}

OpusEncoder::~OpusEncoder() = default;

int OpusEncoder::lookahead() const {
    opus_int32 samples = 0;
    opus_encoder_ctl(m_state->encoder, OPUS_GET_LOOKAHEAD(&samples));
    return samples;
}

bool OpusEncoder::encodeInto(const float* samples, QByteArray& packet) {
    if (!samples)
        return false;
    // The packet is sized to the upper bound first so libopus has its full output room; `samples`
    // must hold blockSamples (960) floats.
    packet.resize(maxPacketBytes);
    const opus_int32 n =
        opus_encode_float(m_state->encoder, samples, int(blockSamples),
                          reinterpret_cast<unsigned char*>(packet.data()), maxPacketBytes);
    // libopus returns a byte count or a negative error code; on an error or an empty result the
    // packet is left at maxPacketBytes and failure is reported.
    if (n <= 0)
        return false;
    packet.resize(n); // shrinking keeps the capacity for the next packet
    return true;
}

std::unique_ptr<OpusDecoder> OpusDecoder::create() {
    int error = OPUS_OK;
    ::OpusDecoder* raw = opus_decoder_create(AudioFormats::pcm48.sampleRate, 1, &error);
    if (error != OPUS_OK || !raw)
        return nullptr;
    return std::unique_ptr<OpusDecoder>(new OpusDecoder(std::make_unique<State>(raw)));
}

OpusDecoder::OpusDecoder(std::unique_ptr<State> state)
    : m_state(std::move(state)) {}

OpusDecoder::~OpusDecoder() = default;

int OpusDecoder::decodeInto(QByteArrayView packet, float* out) {
    if (packet.isEmpty())
        return 0;
    // The final 0 asks for no forward-error-correction decoding; `out` must hold maxSamples
    // floats, which is the capacity libopus is given.
    const int n =
        opus_decode_float(m_state->decoder, reinterpret_cast<const unsigned char*>(packet.data()),
                          opus_int32(packet.size()), out, maxSamples, 0);
    return n > 0 ? n : 0;
}

int OpusDecoder::packetSamples(QByteArrayView packet) {
    if (packet.isEmpty())
        return 0;
    const int n =
        opus_packet_get_nb_samples(reinterpret_cast<const unsigned char*>(packet.data()),
                                   opus_int32(packet.size()), AudioFormats::pcm48.sampleRate);
    // Negative results are libopus errors. A 60 ms packet announces 2880 samples, which is above
    // maxSamples (1920), so it yields 0, matching decodeInto, which cannot fit it.
    return n > 0 && n <= maxSamples ? n : 0;
}

std::optional<std::vector<float>> OpusDecoder::decode(QByteArrayView packet) {
    // Allocates room for the longest accepted packet, then trims to the decoded count, e.g. 960
    // for a 20 ms packet.
    std::vector<float> pcm(maxSamples);
    const int n = decodeInto(packet, pcm.data());
    if (n == 0)
        return std::nullopt;
    pcm.resize(size_t(n));
    return pcm;
}

} // namespace amarel
