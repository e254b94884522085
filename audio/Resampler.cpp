// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Resampler.h"

#include <QtGlobal>
#include <speex/speex_resampler.h>

namespace amarel {
namespace {
// Quality 5 is speexdsp's desktop setting: clean for speech at a small cost.
constexpr int quality = 5;
} // namespace

std::unique_ptr<Resampler> Resampler::create(int inputRate, int outputRate) {
    if (inputRate <= 0 || outputRate <= 0)
        return nullptr;
    int error = RESAMPLER_ERR_SUCCESS;
    SpeexResamplerState* state =
        speex_resampler_init(1, spx_uint32_t(inputRate), spx_uint32_t(outputRate), quality, &error);
    if (!state || error != RESAMPLER_ERR_SUCCESS) {
        if (state)
            speex_resampler_destroy(state);
        return nullptr;
    }
    speex_resampler_skip_zeros(state);
    return std::unique_ptr<Resampler>(new Resampler(state, inputRate, outputRate));
}

Resampler::~Resampler() {
    speex_resampler_destroy(m_state);
}

int Resampler::outputCapacity(int inputCount) const {
    return int(qint64(m_outputRate) * inputCount / m_inputRate) + 64;
}

int Resampler::process(const float* input, int inputCount, float* output, int capacity) {
    int written = 0;
    // speexdsp may stop early when the output is full; feed the rest while room is left.
    while (inputCount > 0 && written < capacity) {
        spx_uint32_t in = spx_uint32_t(inputCount);
        spx_uint32_t out = spx_uint32_t(capacity - written);
        if (speex_resampler_process_float(m_state, 0, input, &in, output + written, &out) !=
            RESAMPLER_ERR_SUCCESS)
            return written;
        if (in == 0 && out == 0)
            break;
        input += in;
        inputCount -= int(in);
        written += int(out);
    }
    return written;
}

} // namespace amarel
