// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/VoiceProcessor.h"

#include <array>
#include <atomic>
#include <memory>

namespace webrtc {
class AudioProcessing;
}

namespace amarel {

// VoiceProcessor on webrtc-audio-processing: echo cancellation fed with the speaker's
// samples, adaptive digital gain control, noise suppression and a high-pass filter, run in
// the library's 10 ms chunks. A captured sample leaves as soon as its chunk is complete, so
// a device that delivers whole chunks gets its samples back in the same call and a device
// with other periods waits at most one chunk; bypass hands the input back untouched (no
// delay) while the canceller keeps adapting in the background, so switching bypass off
// does not start from scratch.
class WebRtcVoiceProcessor final : public VoiceProcessor {
public:
    // 10 ms at 48 kHz, the library's processing unit.
    static constexpr int ChunkFrames = 480;
    static_assert(ChunkFrames <= maxHeld);
    // Delay between a sample handed to processRender() and its echo reaching
    // processCapture(), when nobody says better: the output buffer QtAudioDevice is granted
    // (about 15 ms), one input fragment (10 ms), one tick (5 ms) and our chunk (up to 10 ms).
    static constexpr int DefaultStreamDelayMs = 40;

    WebRtcVoiceProcessor();
    ~WebRtcVoiceProcessor() override;

    void reset() override;
    void setSettings(const Settings& settings) override;
    Settings settings() const override;
    void processRender(const float* samples, int count) override;
    int processCapture(const float* in, int count, float* out) override;

    // Any thread. The echo path delay the canceller starts from; it also searches for the
    // real delay itself (delay-agnostic mode), so this is a hint, not a contract.
    void setStreamDelayMs(int milliseconds);
    // Whether the library could be set up; without it the microphone passes through.
    bool isAvailable() const { return m_apm != nullptr; }

private:
    static unsigned pack(const Settings& settings);
    static Settings unpack(unsigned bits);
    void apply(unsigned bits);

    std::unique_ptr<webrtc::AudioProcessing> m_apm;
    std::atomic<unsigned> m_wanted;
    unsigned m_applied = ~0u; // capture thread
    std::atomic<int> m_delayMs{DefaultStreamDelayMs};

    // Capture thread: the chunk being filled and its processed form. The last m_captureHeld
    // samples of the chunk have not left yet; earlier ones went out untouched under bypass.
    std::array<float, ChunkFrames> m_captureIn{};
    std::array<float, ChunkFrames> m_captureOut{};
    int m_captureFill = 0;
    int m_captureHeld = 0;
    // Render thread.
    std::array<float, ChunkFrames> m_renderIn{};
    std::array<float, ChunkFrames> m_renderScratch{};
    int m_renderFill = 0;
};

} // namespace amarel
