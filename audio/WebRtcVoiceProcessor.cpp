// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/WebRtcVoiceProcessor.h"

#include "audio/AudioLog.h"

#include <algorithm>
#include <cstring>
#include <webrtc/modules/audio_processing/include/audio_processing.h>

namespace amarel {

namespace {
constexpr int ProcessingRate = 48000;
// Settings are packed into one unsigned, one bit per flag, so they can cross threads as a single
// atomic value.
constexpr unsigned BypassBit = 1;
constexpr unsigned GainControlBit = 2;
constexpr unsigned StrongNoiseSuppressionBit = 4;
} // namespace

std::unique_ptr<VoiceProcessor> VoiceProcessor::create() {
    return std::make_unique<WebRtcVoiceProcessor>();
}

WebRtcVoiceProcessor::WebRtcVoiceProcessor()
    : m_wanted(pack(Settings{})) {
    webrtc::Config config;
    // The extended filter and the delay-agnostic mode let the canceller find an echo path
    // whose delay we only estimate: desktop sound servers add latency we cannot query.
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    // The experimental gain control drives an analog (mixer) level; we only use the digital one.
    config.Set<webrtc::ExperimentalAgc>(new webrtc::ExperimentalAgc(false));
    // On failure m_apm stays null, and processCapture then copies input to output unchanged.
    m_apm.reset(webrtc::AudioProcessing::Create(config));
    if (!m_apm) {
        qCWarning(lcAudio) << "webrtc audio processing unavailable; the microphone "
                              "is used without echo cancellation";
        return;
    }
    webrtc::ProcessingConfig streams;
    // Every stream, capture and render, input and output, is set to 48 kHz mono, so processing
    // never converts rates or channels.
    for (auto& stream : streams.streams)
        stream = webrtc::StreamConfig(ProcessingRate, 1);
    // Set up before any reverse frame arrives: the canceller needs the rates first.
    if (m_apm->Initialize(streams) != webrtc::AudioProcessing::kNoError) {
        qCWarning(lcAudio) << "webrtc audio processing rejected 48 kHz mono; the "
                              "microphone is used without echo cancellation";
        m_apm.reset();
        return;
    }
    // Components are enabled once here; apply() later only toggles gain control and changes the
    // noise-suppression level.
    m_apm->high_pass_filter()->Enable(true);
    m_apm->echo_cancellation()->enable_drift_compensation(false);
    m_apm->echo_cancellation()->set_suppression_level(
        webrtc::EchoCancellation::kModerateSuppression);
    m_apm->echo_cancellation()->Enable(true);
    m_apm->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
    m_apm->noise_suppression()->Enable(true);
    // Brings gain control and the noise level in line with the initial wanted settings.
    apply(m_wanted.load());
}

WebRtcVoiceProcessor::~WebRtcVoiceProcessor() = default;

unsigned WebRtcVoiceProcessor::pack(const Settings& settings) {
    return (settings.bypass ? BypassBit : 0) | (settings.gainControl ? GainControlBit : 0) |
           (settings.strongNoiseSuppression ? StrongNoiseSuppressionBit : 0);
}

VoiceProcessor::Settings WebRtcVoiceProcessor::unpack(unsigned bits) {
    Settings settings;
    settings.bypass = bits & BypassBit;
    settings.gainControl = bits & GainControlBit;
    settings.strongNoiseSuppression = bits & StrongNoiseSuppressionBit;
    return settings;
}

void WebRtcVoiceProcessor::apply(unsigned bits) {
    // Recorded even without m_apm, so processCapture does not call apply() again until the wanted
    // bits change.
    m_applied = bits;
    if (!m_apm)
        return;
    const Settings settings = unpack(bits);
    // Components allocate their state when first enabled (in the constructor); switching
    // them later reuses it, so this is safe on the audio thread.
    m_apm->gain_control()->Enable(settings.gainControl);
    m_apm->noise_suppression()->set_level(settings.strongNoiseSuppression
                                              ? webrtc::NoiseSuppression::kVeryHigh
                                              : webrtc::NoiseSuppression::kModerate);
}

void WebRtcVoiceProcessor::reset() {
    // Clears both partial chunks and the held count, so the first capture after a reset starts a
    // fresh chunk.
    m_captureIn.fill(0.f);
    m_captureOut.fill(0.f);
    m_captureFill = 0;
    m_captureHeld = 0;
    m_renderIn.fill(0.f);
    m_renderFill = 0;
    // Initialize() without arguments reinitialises the library with its existing stream
    // configuration.
    if (m_apm)
        m_apm->Initialize();
    apply(m_wanted.load());
}

void WebRtcVoiceProcessor::setSettings(const Settings& settings) {
    // Only the atomic is written; the audio thread picks the change up at its next processCapture.
    m_wanted.store(pack(settings), std::memory_order_release);
}

VoiceProcessor::Settings WebRtcVoiceProcessor::settings() const {
    return unpack(m_wanted.load(std::memory_order_acquire));
}

void WebRtcVoiceProcessor::setStreamDelayMs(int milliseconds) {
    // The library accepts 0..500 ms.
    m_delayMs.store(std::clamp(milliseconds, 0, 500), std::memory_order_relaxed);
}

void WebRtcVoiceProcessor::processRender(const float* samples, int count) {
    if (!m_apm)
        return;
    const webrtc::StreamConfig config(ProcessingRate, 1);
    while (count > 0) {
        // Render samples are gathered into chunks of ChunkFrames. Only a full chunk goes to the
        // canceller, and any remainder waits for the next call.
        const int n = std::min(count, ChunkFrames - m_renderFill);
        std::memcpy(m_renderIn.data() + m_renderFill, samples, sizeof(float) * n);
        m_renderFill += n;
        samples += n;
        count -= n;
        if (m_renderFill == ChunkFrames) {
            const float* source[] = {m_renderIn.data()};
            float* destination[] = {m_renderScratch.data()};
            // The output lands in scratch and is discarded; only the reverse-stream analysis is
            // used.
            m_apm->ProcessReverseStream(source, config, config, destination);
            m_renderFill = 0;
        }
    }
}

int WebRtcVoiceProcessor::processCapture(const float* in, int count, float* out) {
    const unsigned wanted = m_wanted.load(std::memory_order_acquire);
    // Settings changes take effect here, on the audio thread, at the start of a buffer.
    if (wanted != m_applied)
        apply(wanted);
    if (!m_apm) {
        std::memcpy(out, in, sizeof(float) * size_t(std::max(count, 0)));
        return std::max(count, 0);
    }
    const bool bypass = wanted & BypassBit;
    const webrtc::StreamConfig config(ProcessingRate, 1);
    int written = 0;
    if (bypass && m_captureHeld > 0) {
        // Bypass came on mid-chunk: what was held leaves now, as captured.
        std::memcpy(out, m_captureIn.data() + m_captureFill - m_captureHeld,
                    sizeof(float) * size_t(m_captureHeld));
        // The chunk keeps filling from m_captureFill, so these samples still reach the canceller
        // once the chunk completes.
        written = m_captureHeld;
        m_captureHeld = 0;
    }
    // Every input sample enters the chunk. Under bypass it also goes straight out; otherwise it is
    // counted as held until its chunk completes.
    while (count > 0) {
        const int n = std::min(count, ChunkFrames - m_captureFill);
        std::memcpy(m_captureIn.data() + m_captureFill, in, sizeof(float) * size_t(n));
        if (bypass) {
            std::memcpy(out + written, in, sizeof(float) * size_t(n));
            written += n;
        } else {
            m_captureHeld += n;
        }
        m_captureFill += n;
        in += n;
        count -= n;
        if (m_captureFill == ChunkFrames) {
            // The canceller keeps adapting under bypass too.
            m_apm->set_stream_delay_ms(m_delayMs.load(std::memory_order_relaxed));
            const float* source[] = {m_captureIn.data()};
            float* destination[] = {m_captureOut.data()};
            const int result = m_apm->ProcessStream(source, config, config, destination);
            // A warning (delay out of range) still processes; a chunk the library refused
            // goes out as captured.
            const bool processed = result == webrtc::AudioProcessing::kNoError ||
                                   result == webrtc::AudioProcessing::kBadStreamParameterWarning;
            const float* chunk = processed ? m_captureOut.data() : m_captureIn.data();
            // Only the last m_captureHeld samples of the chunk leave, because those before them
            // already went out under bypass. For example, if bypass passes 100 samples and then
            // turns off, the processed tail of ChunkFrames - 100 follows at chunk end.
            std::memcpy(out + written, chunk + ChunkFrames - m_captureHeld,
                        sizeof(float) * size_t(m_captureHeld));
            written += m_captureHeld;
            m_captureHeld = 0;
            // The next chunk starts empty. Because this runs only at chunk end, at most
            // ChunkFrames - 1 samples are held between calls.
            m_captureFill = 0;
        }
    }
    // The result can be smaller or larger than count, since samples held from earlier calls leave
    // with a completed chunk.
    return written;
}

} // namespace amarel
