// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture pipeline: runs on the audio thread, one microphone block at a time.
#include "audio/AudioEngine.h"
#include "protocol/AudioFrame.h"

#include <cmath>
#include <cstring>

namespace amarel {
namespace {

float rms(const float* samples, int count) {
    if (!samples || count <= 0)
        return 0.0f;
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += double(samples[k]) * double(samples[k]);
    return float(std::sqrt(sum / count));
}

// The voice gate: a buffer is voice when it is three times louder than the learned noise
// floor and above an absolute 0.008; the floor only learns from buffers below that.
constexpr float gateRatio = 3.0f;
constexpr float gateMinimum = 0.008f;
constexpr qint64 gateHangMs = 1500;
// Room for about a minute of packets; a longer recording grows the buffer now and then.
constexpr qsizetype recordingReserve = 50 * 60 * (2 + 320);
constexpr qsizetype maxPacketLength = 0xFFFF;

} // namespace

bool AudioEngine::transmitting() const {
    std::lock_guard guard(m_lock);
    return m_transmitting;
}

void AudioEngine::setTransmitting(bool on) {
    std::lock_guard guard(m_lock);
    m_transmitting = on;
}

bool AudioEngine::smartGate() const {
    std::lock_guard guard(m_lock);
    return m_smartGate;
}

void AudioEngine::setSmartGate(bool on) {
    std::lock_guard guard(m_lock);
    m_smartGate = on;
}

int AudioEngine::packetsPerFrame() const {
    std::lock_guard guard(m_lock);
    return m_packetsPerFrame;
}

void AudioEngine::setPacketsPerFrame(int count) {
    std::lock_guard guard(m_lock);
    m_packetsPerFrame = count;
}

void AudioEngine::beginRecording() {
    // Sized here so that the audio thread only appends within capacity.
    QByteArray fresh;
    fresh.reserve(recordingReserve);
    {
        std::lock_guard guard(m_lock);
        m_recorded.swap(fresh);
        m_recordedPackets = 0;
        m_recording = true;
    }
}

std::optional<AudioEngine::Recording> AudioEngine::endRecording() {
    QByteArray body;
    int packets = 0;
    {
        std::lock_guard guard(m_lock);
        m_recording = false;
        body.swap(m_recorded);
        packets = m_recordedPackets;
        m_recordedPackets = 0;
    }
    if (!m_encoder || packets == 0)
        return std::nullopt;
    Recording result;
    result.codec = rawValue(m_encoder->codec());
    result.seconds = double(packets) * m_encoder->frameSize() / m_encoder->inputFormat().sampleRate;
    // The records are already in frame layout; only the header (seq 0) is missing.
    result.data.reserve(AudioFrame::headerSize + body.size());
    result.data.append(char(AudioFrame::marker));
    result.data.append(char(result.codec));
    result.data.append(char(0));
    result.data.append(char(0));
    result.data.append(body);
    return result;
}

void AudioEngine::capture(const float* samples, int count) {
    if (!m_capturing.load(std::memory_order_acquire))
        return;
    if (!m_processor) {
        reblock(samples, count);
        return;
    }
    // Processed on the device's own periods, before re-blocking: a period of whole 10 ms
    // chunks then costs no delay at all, where processing the blocks would cost one chunk.
    while (count > 0) {
        const int n = std::min(count, captureBlock);
        reblock(m_processed.data(), m_processor->processCapture(samples, n, m_processed.data()));
        samples += n;
        count -= n;
    }
}

void AudioEngine::reblock(const float* samples, int count) {
    // The device delivers whatever its period is; the pipeline works on fixed blocks.
    while (count > 0) {
        const int n = std::min(count, captureBlock - m_blockFill);
        std::memcpy(m_block.data() + m_blockFill, samples, size_t(n) * sizeof(float));
        m_blockFill += n;
        samples += n;
        count -= n;
        if (m_blockFill == captureBlock) {
            m_blockFill = 0;
            captureBlockStep(m_block.data(), captureBlock);
        }
    }
}

void AudioEngine::captureBlockStep(const float* samples, int count) {
    const float level = rms(samples, count);
    if (++m_levelTick % 3 == 0 && onLocalLevel) {
        m_handoff.pushLevel(level);
        handOff();
    }

    {
        // Never waits: while the main thread holds the lock, this block keeps the settings
        // read for the previous one.
        std::unique_lock guard(m_lock, std::try_to_lock);
        if (guard.owns_lock())
            m_captureSettings = {m_transmitting, m_recording, m_smartGate, m_packetsPerFrame};
    }
    const bool transmitting = m_captureSettings.transmitting;
    const bool recording = m_captureSettings.recording;
    const bool gate = m_captureSettings.gate;
    const int packetsPerFrame = m_captureSettings.packetsPerFrame;

    if ((!transmitting && !recording) || !m_encoder) {
        // A half-filled live frame is thrown away, never sent.
        m_accCount = 0;
        m_outCount = 0;
        return;
    }

    if (gate && !recording) {
        float threshold = m_noiseFloor * gateRatio;
        if (level < threshold) {
            m_noiseFloor = m_noiseFloor * 0.995f + level * 0.005f;
            threshold = m_noiseFloor * gateRatio;
        }
        const qint64 now = m_clock.now().toMSecsSinceEpoch();
        if (level > std::max(threshold, gateMinimum))
            m_lastVoiceMs = now;
        if (now - gateHangMs > m_lastVoiceMs) {
            // Silence: drop it; packets already in the frame go out with the next voice.
            m_accCount = 0;
            return;
        }
    }

    // To the encoder's rate: a plain copy at 48 kHz, the resampler otherwise.
    const float* converted = samples;
    int convertedCount = count;
    if (m_encoder->inputFormat().sampleRate != AudioFormats::pcm48.sampleRate) {
        if (!m_resampler)
            return; // no converter could be made: the buffer is lost
        convertedCount =
            m_resampler->process(samples, count, m_converted.data(), int(m_converted.size()));
        converted = m_converted.data();
        if (convertedCount <= 0)
            return;
    }
    const size_t room = m_acc.size() - size_t(m_accCount);
    if (size_t(convertedCount) > room) // cannot happen with the sizes chosen at build
        convertedCount = int(room);
    std::memcpy(m_acc.data() + m_accCount, converted, size_t(convertedCount) * sizeof(float));
    m_accCount += convertedCount;

    encodeAccumulated(recording, packetsPerFrame);
}

void AudioEngine::encodeAccumulated(bool recording, int packetsPerFrame) {
    const int frameSize = int(m_encoder->frameSize());
    int consumed = 0;
    while (m_accCount - consumed >= frameSize) {
        if (!recording && m_outCount == m_outPackets.size()) {
            // Only when packetsPerFrame exceeds the slots made at creation.
            m_outPackets.append(QByteArray());
            m_outPackets.last().reserve(1500);
        }
        QByteArray& packet = recording ? m_packet : m_outPackets[m_outCount];
        const bool encoded = m_encoder->encodeInto(m_acc.data() + consumed, packet);
        consumed += frameSize;
        if (!encoded)
            continue;
        if (recording) {
            if (packet.size() > maxPacketLength)
                continue;
            std::lock_guard guard(m_lock);
            // The recording may have ended since the settings were read.
            if (!m_recording)
                continue;
            m_recorded.append(char(packet.size() >> 8));
            m_recorded.append(char(packet.size() & 0xFF));
            m_recorded.append(packet.constData(), packet.size());
            ++m_recordedPackets;
            continue;
        }
        if (++m_outCount >= packetsPerFrame) {
            if (onFrame) {
                AudioFrame::packInto(m_frame, rawValue(m_encoder->codec()), m_seq,
                                     m_outPackets.constData(), m_outCount);
                // Into the hand-over ring; the main thread makes the receiver's copy.
                m_handoff.pushFrame(m_frame.constData(), m_frame.size());
                handOff();
            }
            ++m_seq; // wraps from 65535 to 0
            m_outCount = 0;
        }
    }
    if (consumed > 0) {
        m_accCount -= consumed;
        std::memmove(m_acc.data(), m_acc.data() + consumed, size_t(m_accCount) * sizeof(float));
    }
}

} // namespace amarel
