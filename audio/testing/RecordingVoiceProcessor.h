// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/VoiceProcessor.h"

#include <QtGlobal>
#include <vector>

namespace amarel {

// A voice processor that records what it is given and scales the microphone by a fixed gain
// (1 by default), so tests can see that the capture path went through it.
class RecordingVoiceProcessor final : public VoiceProcessor {
public:
    void reset() override;
    void setSettings(const Settings& settings) override;
    Settings settings() const override { return m_settings; }
    void processRender(const float* samples, int count) override;
    int processCapture(const float* in, int count, float* out) override;

    void setCaptureGain(float gain) { m_gain = gain; }
    int resetCount() const { return m_resets; }
    int settingsCount() const { return m_settingsCalls; }
    const std::vector<float>& rendered() const { return m_rendered; }
    qint64 captured() const { return m_captured; }
    void clearRendered() { m_rendered.clear(); }

private:
    Settings m_settings;
    int m_resets = 0;
    int m_settingsCalls = 0;
    float m_gain = 1.0f;
    std::vector<float> m_rendered;
    qint64 m_captured = 0;
};

} // namespace amarel
