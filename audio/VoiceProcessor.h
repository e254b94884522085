// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace amarel {

// Echo cancellation, gain control and noise suppression on the microphone path, at 48 kHz
// mono float. The echo canceller learns from exactly what the speaker plays.
class VoiceProcessor {
public:
    struct Settings {
        bool bypass = false;                 // pass the microphone through untouched
        bool gainControl = true;             // automatic gain control
        bool strongNoiseSuppression = false; // voice isolation
        bool operator==(const Settings&) const = default;
    };

    virtual ~VoiceProcessor() = default;
    // Main thread, while no audio runs: forget all adaptation (a new graph starts).
    virtual void reset() = 0;
    // Any thread; takes effect at the next buffer without blocking the audio thread.
    virtual void setSettings(const Settings& settings) = 0;
    virtual Settings settings() const = 0;
    // Audio thread: the samples the speaker is about to play.
    virtual void processRender(const float* samples, int count) = 0;
    // Audio thread: microphone samples in; processed samples out, in order, as soon as the
    // processor's unit they belong to is complete. Returns how many were written to `out`,
    // which has room for count + maxHeld samples.
    virtual int processCapture(const float* in, int count, float* out) = 0;
    // The most samples a processor keeps back between calls (10 ms at 48 kHz).
    static constexpr int maxHeld = 480;

    // webrtc-audio-processing.
    static std::unique_ptr<VoiceProcessor> create();
};

} // namespace amarel
