// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The playback pipeline (decoders, jitter buffer, player) and the cues and notes it plays.
#include "audio/AudioEngine.h"
#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "audio/TempoChange.h"
#include "protocol/AudioFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace amarel {
namespace {

std::unique_ptr<AudioDecoder> makeDecoder(quint8 codec) {
    if (codec == rawValue(CodecID::mulaw))
        return std::make_unique<MuLawDecoder>();
    if (codec == rawValue(CodecID::opus))
        return OpusDecoder::create(); // may give nothing
    return nullptr;
}

float rms(const std::vector<float>& samples) {
    if (samples.empty())
        return 0.0f;
    double sum = 0.0;
    for (float x : samples)
        sum += double(x) * double(x);
    return float(std::sqrt(sum / double(samples.size())));
}

} // namespace

void AudioEngine::receive(const QByteArray& frame) {
    const auto unpacked = AudioFrame::unpack(frame);
    if (!unpacked)
        return;
    auto found = m_decoders.find(unpacked->codec);
    if (found == m_decoders.end()) {
        auto decoder = makeDecoder(unpacked->codec);
        // No entry on failure, so the next frame of that codec tries again.
        if (!decoder)
            return;
        found = m_decoders.emplace(unpacked->codec, std::move(decoder)).first;
    }
    AudioDecoder& decoder = *found->second;
    for (const QByteArray& packet : unpacked->packets) {
        auto pcm = decoder.decode(packet);
        if (!pcm)
            continue;
        // What goes to the speaker is what can be heard again; written here on the main
        // thread, where it was decoded, never on the audio thread.
        if (graphRunning())
            m_heard.write(pcm->data(), qint64(pcm->size()));
        schedule(std::move(*pcm), true);
    }
}

bool AudioEngine::schedule(std::vector<float> samples, bool live, quint64 tag) {
    if (!graphRunning() || !m_player.hasRoom())
        return false;
    const qint64 n = qint64(samples.size());
    bool wasPrebuffering = false;
    bool ready = true;
    {
        std::unique_lock guard(m_lock);
        if (live && m_queuedFrames > queueCap)
            return false;
        m_queuedFrames += n;
        wasPrebuffering = m_prebuffering;
        if (live)
            ready = m_queuedFrames >= startThreshold;
        if (ready)
            m_prebuffering = false;
    }
    if (live && onRemoteLevel)
        onRemoteLevel(rms(samples));

    m_player.schedule(
        std::move(samples),
        [this, n, tag] {
            if (tag != 0) {
                m_noteEnded.store(tag, std::memory_order_release);
                quint64 uncounted = tag;
                if (!m_noteUncounted.compare_exchange_strong(uncounted, 0,
                                                             std::memory_order_acq_rel))
                    return; // a stop took it off already
            }
            playedBack(int(n));
        },
        tag);

    if (ready) {
        if (!m_player.isPlaying())
            m_player.play();
    } else if (wasPrebuffering) {
        m_player.pause();
        m_clock.singleShot(startDelay, &m_context, [this] { flush(); });
    }
    return true;
}

void AudioEngine::playedBack(int count) {
    // Usually on the audio thread: only counted here, the books are kept on the main thread.
    m_handoff.addPlayed(count);
    handOff();
}

void AudioEngine::handOff() {
    if (std::this_thread::get_id() == m_mainThread)
        deliverHandedOff();
    else if (m_waker)
        m_waker->wake();
}

void AudioEngine::deliverHandedOff() {
    QByteArray frame;
    while (m_handoff.popFrame(frame)) {
        if (onFrame)
            onFrame(std::exchange(frame, QByteArray()));
    }
    float level = 0.0f;
    while (m_handoff.popLevel(level)) {
        if (onLocalLevel)
            onLocalLevel(level);
    }
    if (const qint64 played = m_handoff.takePlayed())
        settlePlayed(played);
}

void AudioEngine::settlePlayed(qint64 count) {
    bool empty = false;
    {
        std::lock_guard guard(m_lock);
        m_queuedFrames -= count;
        if (m_queuedFrames <= 0) {
            m_queuedFrames = 0;
            m_prebuffering = true;
            empty = true;
        }
    }
    if (empty && onRemoteLevel)
        onRemoteLevel(0.0f);
}

void AudioEngine::flush() {
    qint64 queued = 0;
    {
        std::lock_guard guard(m_lock);
        queued = m_queuedFrames;
        m_prebuffering = false;
    }
    if (queued < 1)
        return;
    if (m_built && !m_player.isPlaying())
        m_player.play();
}

void AudioEngine::chirp(bool up) {
    if (!graphRunning())
        return;
    const double rate = playRate;
    const double tones[2] = {up ? 1200.0 : 1600.0, up ? 1600.0 : 1000.0};
    const int n = int(rate * 0.07); // 70 ms per tone
    std::vector<float> samples(size_t(n) * 2);
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < n; ++j) {
            // Each tone has its own half-sine envelope peaking at 0.18 and starts at phase 0.
            const double envelope = std::sin(std::numbers::pi * j / n) * 0.18;
            samples[size_t(k * n + j)] =
                float(envelope * std::sin(2.0 * std::numbers::pi * tones[k] * j / rate));
        }
    }
    schedule(std::move(samples), false);
}

bool AudioEngine::playNote(const QByteArray& note) {
    if (!graphRunning())
        return false;
    // Bounded, into one buffer kept from note to note; only the result is copied once.
    if (!m_noteDecoder.decode(note))
        return false;
    if (!graphRunning() || !m_player.hasRoom())
        return false;
    const std::vector<float>& decoded = m_noteDecoder.samples();
    schedule(std::vector<float>(decoded.begin(), decoded.end()), false);
    return true;
}

bool AudioEngine::playTrackedNote(const QByteArray& note, double tempo) {
    stopTrackedNote();
    if (!graphRunning() || !m_noteDecoder.decode(note))
        return false;
    return playTrackedSamples(m_noteDecoder.samples(), tempo);
}

bool AudioEngine::playTrackedSamples(std::vector<float> original, double tempo) {
    stopTrackedNote();
    if (!graphRunning() || !m_player.hasRoom())
        return false;
    std::vector<float> samples = changeTempo(original, playRate, tempo);
    if (samples.empty())
        return false;
    const quint64 tag = ++m_lastNoteTag;
    const qint64 length = qint64(samples.size());
    m_noteUncounted.store(tag, std::memory_order_release);
    if (!schedule(std::move(samples), false, tag)) {
        m_noteUncounted.store(0, std::memory_order_release);
        return false;
    }
    m_noteTag = tag;
    m_noteLength = length;
    return true;
}

void AudioEngine::stopTrackedNote() {
    if (m_noteTag == 0)
        return;
    m_player.skipThrough(m_noteTag);
    // Off the queued count now, not when the audio thread next skips it: live audio arriving
    // meanwhile would find the queue full and be dropped.
    quint64 uncounted = m_noteTag;
    if (m_noteUncounted.compare_exchange_strong(uncounted, 0, std::memory_order_acq_rel))
        settlePlayed(m_noteLength);
    m_noteTag = 0;
}

bool AudioEngine::trackedNotePlaying() const {
    return m_noteTag != 0 && m_noteEnded.load(std::memory_order_acquire) < m_noteTag;
}

double AudioEngine::trackedNoteProgress() const {
    if (m_noteTag == 0 || m_noteLength <= 0)
        return 0.0;
    if (!trackedNotePlaying())
        return 1.0;
    return std::clamp(double(m_player.renderedOf(m_noteTag)) / double(m_noteLength), 0.0, 1.0);
}

} // namespace amarel
