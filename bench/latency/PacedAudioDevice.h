// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioDevice.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace amarel {

// Sound hardware simulated in real time: its own thread runs 10 ms periods on the steady
// clock. At each period's due time the microphone delivers the samples heard during the
// period before, and the speaker renders the samples that play during the period after
// (one period of output buffer), as full-duplex hardware with 10 ms buffers does.
class PacedAudioDevice final : public AudioDevice {
public:
    using SteadyClock = std::chrono::steady_clock;
    static constexpr int periodFrames = 480;
    static constexpr std::chrono::microseconds period{10000};

    ~PacedAudioDevice() override;

    std::optional<QString> start(bool withInput) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    Info info() const override;
    bool headphonesConnected() const override { return false; }

    // Device thread, once per period, set before start(): what the microphone hears (the
    // buffer is silence on entry) and what the speaker plays.
    std::function<void(float* samples, int count, SteadyClock::time_point due)> microphone;
    std::function<void(const float* samples, int count, SteadyClock::time_point due)> speaker;

private:
    void run();

    bool m_withInput = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
    std::vector<float> m_buffer = std::vector<float>(periodFrames);
};

} // namespace amarel
