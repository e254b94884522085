// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/testing/RecordingVoiceProcessor.h"

namespace amarel {

// Clears only what was recorded, namely the rendered samples and the capture count, while the
// settings, the gain and the settings-call count stay; resetCount() lets a test check how often
// this ran.
void RecordingVoiceProcessor::reset() {
    ++m_resets;
    m_rendered.clear();
    m_captured = 0;
}

void RecordingVoiceProcessor::setSettings(const Settings& settings) {
    m_settings = settings;
    ++m_settingsCalls;
}

void RecordingVoiceProcessor::processRender(const float* samples, int count) {
    m_rendered.insert(m_rendered.end(), samples, samples + count);
}

// The output always has as many samples as the input, so returning count means nothing is held
// back; with the default gain of 1 this is a plain copy.
int RecordingVoiceProcessor::processCapture(const float* in, int count, float* out) {
    for (int k = 0; k < count; ++k)
        out[k] = in[k] * m_gain;
    m_captured += count;
    return count;
}

} // namespace amarel
