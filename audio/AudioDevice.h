// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace amarel {

// The sound hardware under the audio engine: one output and, when asked, one input, both
// 48 kHz mono 32-bit float. The two sample callbacks run on the device's audio thread and
// must not block; the event callbacks run on the main thread.
class AudioDevice {
public:
    struct Info {
        QString inputName; // empty without input
        QString outputName;
        int bufferFrames = 0; // granted period, in frames at 48 kHz
        bool headphones = false;
    };

    virtual ~AudioDevice() = default;

    // Starts output (and input when `withInput`). Returns the error text on failure, in
    // which case nothing is left running. "No microphone input available" when input is
    // wanted and the system has none.
    virtual std::optional<QString> start(bool withInput) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual Info info() const = 0;
    // Whether the current output port is headphones, a headset, Bluetooth or USB audio.
    virtual bool headphonesConnected() const = 0;

    // Audio thread: microphone samples as captured.
    std::function<void(const float* samples, int count)> onCapture;
    // Audio thread: fill `count` speaker samples (what is written is exactly what plays).
    std::function<void(float* samples, int count)> onRender;

    // Main thread. An interruption ended, or the sound server went away and came back.
    std::function<void()> onInterruptionEnded;
    std::function<void()> onMediaServicesReset;
    // The default device changed, or a device in use disappeared.
    std::function<void()> onConfigurationChange;
    // The output port changed (headphones plugged in or out).
    std::function<void()> onRouteChange;
};

} // namespace amarel
