// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Profiles, building and tearing down the graph, device events and voice-processing switches.
#include "audio/AudioEngine.h"
#include "audio/AudioLog.h"
#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "protocol/AudioFrame.h"

#include <cstdio>

namespace amarel {
namespace {
// Enough for any packet a frame can describe at our bit rates.
constexpr qsizetype packetReserve = OpusEncoder::maxPacketBytes;
constexpr int outPacketSlots = 16;
} // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device,
                         std::unique_ptr<VoiceProcessor> processor, Clock& clock)
    : m_device(std::move(device))
    , m_processor(std::move(processor))
    , m_clock(clock)
    , m_processed(size_t(captureBlock + VoiceProcessor::maxHeld))
    , m_block(size_t(captureBlock))
    // One block at 48 kHz plus the resampler's slack, plus one unencoded packet.
    , m_converted(size_t(captureBlock + 64))
    , m_acc(size_t(2 * captureBlock + 2 * 64 + 960))
    , m_waker(std::make_unique<MainThreadWaker>([this] { deliverHandedOff(); })) {
    m_outPackets.resize(outPacketSlots);
    for (QByteArray& packet : m_outPackets)
        packet.reserve(packetReserve);
    m_packet.reserve(packetReserve);
    m_frame.reserve(AudioFrame::headerSize + outPacketSlots * (2 + packetReserve));

    m_device->onCapture = [this](const float* samples, int count) { capture(samples, count); };
    m_device->onRender = [this](float* samples, int count) { render(samples, count); };
    m_device->onInterruptionEnded = [this] { restartCurrentProfile(); };
    m_device->onMediaServicesReset = [this] { restartCurrentProfile(); };
    m_device->onConfigurationChange = [this] {
        // Only a change of the graph we run concerns us.
        if (m_built)
            restartCurrentProfile();
    };
    m_device->onRouteChange = [this] {
        applyVoiceProcessingSwitches();
        if (onStateChange)
            onStateChange();
    };
}

AudioEngine::~AudioEngine() {
    // Whoever set the callbacks may be partly gone already: report nothing while dying. The
    // device stops first so that no audio-thread callback reads them as they are cleared.
    if (m_built || m_device->isRunning())
        m_device->stop();
    onFrame = nullptr;
    onLocalLevel = nullptr;
    onRemoteLevel = nullptr;
    onStateChange = nullptr;
    tearDown();
    m_device->onCapture = nullptr;
    m_device->onRender = nullptr;
    m_device->onInterruptionEnded = nullptr;
    m_device->onMediaServicesReset = nullptr;
    m_device->onConfigurationChange = nullptr;
    m_device->onRouteChange = nullptr;
}

QString AudioEngine::profileName(Profile profile) {
    switch (profile) {
    case Profile::off:
        return QStringLiteral("off");
    case Profile::listen:
        return QStringLiteral("listen");
    case Profile::duplex:
        return QStringLiteral("duplex");
    }
    return {};
}

bool AudioEngine::headphonesConnected() const {
    return m_device->headphonesConnected();
}

bool AudioEngine::graphRunning() const {
    return m_built && m_device->isRunning();
}

void AudioEngine::setProfile(Profile profile) {
    if (profile == m_profile) {
        if (profile == Profile::off || graphRunning())
            return;
    }
    // A graph that stopped on its own is rebuilt from scratch, like any change.
    tearDown();
    m_profile = profile;
    if (profile != Profile::off) {
        if (const auto error = build(profile)) {
            const QByteArray line = "[audio] failed to start " + profileName(profile).toUtf8() +
                                    ": " + error->toUtf8() + '\n';
            std::fputs(line.constData(), stderr);
            std::fflush(stderr);
            tearDown();
            m_profile = Profile::off;
            if (onStartFailure)
                onStartFailure(*error);
        }
    }
    if (onStateChange)
        onStateChange();
}

std::optional<QString> AudioEngine::build(Profile profile) {
    const bool duplex = profile == Profile::duplex;
    if (duplex) {
        if (m_processor)
            m_processor->reset();
        std::unique_ptr<AudioEncoder> encoder = OpusEncoder::create(m_bitRate);
        if (!encoder)
            encoder = std::make_unique<MuLawEncoder>();
        useEncoder(std::move(encoder));
        m_blockFill = 0;
        m_capturing.store(true, std::memory_order_release);
    }
    if (auto error = m_device->start(duplex))
        return error;
    m_built = true;
    {
        std::lock_guard guard(m_lock);
        m_queuedFrames = 0;
        m_prebuffering = true;
    }
    applyVoiceProcessingSwitches();
    const AudioDevice::Info info = m_device->info();
    qCDebug(lcAudio) << "started" << profileName(profile) << "output" << info.outputName << "input"
                     << info.inputName << "period" << info.bufferFrames;
    return std::nullopt;
}

void AudioEngine::useEncoder(std::unique_ptr<AudioEncoder> encoder) {
    // The device always delivers 48 kHz; other encoder rates need the resampler.
    const int rate = encoder->inputFormat().sampleRate;
    m_resampler = rate == AudioFormats::pcm48.sampleRate
                      ? nullptr
                      : Resampler::create(AudioFormats::pcm48.sampleRate, rate);
    m_encoder = std::move(encoder);
    m_accCount = 0;
    m_outCount = 0;
}

void AudioEngine::tearDown() {
    // The device first: once it is stopped no callback runs, and the capture state is ours.
    if (m_built || m_device->isRunning())
        m_device->stop();
    m_capturing.store(false, std::memory_order_release);
    m_built = false;
    m_player.stop();
    m_encoder.reset();
    m_resampler.reset();
    m_blockFill = 0;
    m_accCount = 0;
    m_outCount = 0;
    m_decoders.clear();
    std::lock_guard guard(m_lock);
    m_queuedFrames = 0;
    m_prebuffering = true;
    m_recording = false;
}

void AudioEngine::restartCurrentProfile() {
    if (m_profile == Profile::off)
        return;
    const Profile profile = m_profile;
    tearDown();
    m_profile = Profile::off;
    setProfile(profile);
}

void AudioEngine::setMicMode(MicMode mode) {
    m_micMode = mode;
    applyVoiceProcessingSwitches();
}

void AudioEngine::setRawWithHeadphones(bool raw) {
    m_rawWithHeadphones = raw;
    applyVoiceProcessingSwitches();
}

void AudioEngine::applyVoiceProcessingSwitches() {
    if (m_profile != Profile::duplex || !m_built || !m_processor)
        return;
    VoiceProcessor::Settings settings;
    if (m_micMode == MicMode::WideSpectrum) {
        settings.gainControl = false;
        settings.bypass = m_rawWithHeadphones && headphonesConnected();
    } else {
        settings.gainControl = true;
        settings.bypass = false;
        settings.strongNoiseSuppression = m_micMode == MicMode::VoiceIsolation;
    }
    m_processor->setSettings(settings);
}

void AudioEngine::render(float* samples, int count) {
    m_player.render(samples, count);
    // The echo canceller learns from exactly what goes to the speaker.
    if (m_processor && m_capturing.load(std::memory_order_acquire))
        m_processor->processRender(samples, count);
}

} // namespace amarel
