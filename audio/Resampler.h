// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

struct SpeexResamplerState_;

namespace amarel {

// Mono float sample-rate conversion (speexdsp). Keeps its filter state between calls, so a
// stream cut into buffers converts as one piece. No allocation after creation.
class Resampler {
public:
    // Nothing when speexdsp rejects the rates.
    static std::unique_ptr<Resampler> create(int inputRate, int outputRate);
    ~Resampler();

    int inputRate() const { return m_inputRate; }
    int outputRate() const { return m_outputRate; }
    // Room the output needs for `inputCount` samples: the rate ratio plus 64 for the filter.
    int outputCapacity(int inputCount) const;
    // Converts all `inputCount` samples; returns the number written (at most `capacity`).
    int process(const float* input, int inputCount, float* output, int capacity);

private:
    Resampler(SpeexResamplerState_* state, int inputRate, int outputRate)
        : m_state(state)
        , m_inputRate(inputRate)
        , m_outputRate(outputRate) {}
    SpeexResamplerState_* m_state;
    int m_inputRate;
    int m_outputRate;
};

} // namespace amarel
