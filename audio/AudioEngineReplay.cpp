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

    Recording result;
    result.codec = rawValue(encoder->codec());
    result.data.append(char(AudioFrame::marker));
    result.data.append(char(result.codec));
    result.data.append(char(0));
    result.data.append(char(0));
    QByteArray packet;
    int packets = 0;
    for (size_t at = 0; at < input.size(); at += block) {
        if (!encoder->encodeInto(input.data() + at, packet) || packet.size() > 0xFFFF)
            continue;
        result.data.append(char(packet.size() >> 8));
        result.data.append(char(packet.size() & 0xFF));
        result.data.append(packet);
        ++packets;
    }
    if (packets == 0)
        return std::nullopt;
    result.seconds = double(packets) * double(block) / double(inputRate);
    return result;
}

} // namespace amarel
