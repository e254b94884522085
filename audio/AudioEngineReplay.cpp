// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The partner's talk heard again, kept as a voice note: encoded as own recordings are.
#include "audio/AudioEngine.h"
#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "protocol/AudioFrame.h"

namespace amarel {

std::optional<AudioEngine::Recording>
AudioEngine::encodeNote(const std::vector<float>& samples) const {
    if (samples.empty())
        return std::nullopt;
    std::unique_ptr<AudioEncoder> encoder = OpusEncoder::create(m_bitRate);
    if (!encoder)
        encoder = std::make_unique<MuLawEncoder>();
    std::vector<float> input = samples;
    const int inputRate = encoder->inputFormat().sampleRate;
    if (inputRate != playRate) {
        auto resampler = Resampler::create(playRate, inputRate);
        if (!resampler)
            return std::nullopt;
        input.resize(size_t(resampler->outputCapacity(int(samples.size()))));
        input.resize(size_t(resampler->process(samples.data(), int(samples.size()), input.data(),
                                               int(input.size()))));
    }
    // The last block is filled up with silence, as a recording's last packet is whole too.
    const size_t block = encoder->frameSize();
    input.resize((input.size() + block - 1) / block * block, 0.0f);

    QList<QByteArray> packets;
    QByteArray packet;
    for (size_t at = 0; at < input.size(); at += block) {
        // What the frame's length field cannot describe is left out, as pack() would.
        if (encoder->encodeInto(input.data() + at, packet) && packet.size() <= 0xFFFF)
            packets.append(packet);
    }
    if (packets.isEmpty())
        return std::nullopt;
    Recording result;
    result.codec = rawValue(encoder->codec());
    result.data = AudioFrame::pack(result.codec, 0, packets);
    result.seconds = double(packets.size()) * double(block) / double(inputRate);
    return result;
}

} // namespace amarel
