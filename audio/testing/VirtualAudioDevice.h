// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioDevice.h"

#include <vector>

namespace amarel {

// An audio device driven by the test: feeding the microphone runs the capture callback and
// pulling the speaker runs the render callback, both synchronously on the caller's thread.
class VirtualAudioDevice final : public AudioDevice {
public:
    static constexpr const char* noInputError = "No microphone input available";

    std::optional<QString> start(bool withInput) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    Info info() const override;
    bool headphonesConnected() const override { return m_headphones; }

    // Whether the system has a microphone; without one, start(true) fails.
    void setInputAvailable(bool available) { m_inputAvailable = available; }
    // Makes every start fail with this text (nothing: starts succeed again).
    void setStartError(std::optional<QString> error) { m_startError = std::move(error); }
    void setHeadphones(bool connected) { m_headphones = connected; }
    void setBufferFrames(int frames) { m_bufferFrames = frames; }

    // Feeds `samples` to the capture callback in pieces of `chunk` (all at once for 0).
    // Nothing happens unless the device runs with input.
    void feedMicrophone(const std::vector<float>& samples, int chunk = 0);
    void feedMicrophone(const float* samples, int count, int chunk = 0);
    // Pulls `count` speaker samples through the render callback; empty when not running.
    std::vector<float> pullSpeaker(int count);
    // The output stops on its own (a lost stream), without the engine asking.
    void stopUnexpectedly() { m_running = false; }

    void fireInterruptionEnded();
    void fireMediaServicesReset();
    void fireConfigurationChange();
    void fireRouteChange();

    int startCount() const { return m_startCount; }
    int stopCount() const { return m_stopCount; }
    bool inputRunning() const { return m_running && m_withInput; }

private:
    bool m_running = false;
    bool m_withInput = false;
    bool m_inputAvailable = true;
    bool m_headphones = false;
    int m_bufferFrames = 960;
    std::optional<QString> m_startError;
    int m_startCount = 0;
    int m_stopCount = 0;
};

} // namespace amarel
