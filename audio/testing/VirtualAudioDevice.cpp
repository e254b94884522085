// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/testing/VirtualAudioDevice.h"

#include <algorithm>

namespace amarel {

// A set start error is checked before a missing microphone, and either failure leaves the running
// state and the start count as they were; a second successful start counts again without a stop.
std::optional<QString> VirtualAudioDevice::start(bool withInput) {
    if (m_startError)
        return m_startError;
    if (withInput && !m_inputAvailable)
        return QString::fromLatin1(noInputError);
    m_running = true;
    m_withInput = withInput;
    ++m_startCount;
    return std::nullopt;
}

void VirtualAudioDevice::stop() {
    m_running = false;
    m_withInput = false;
    ++m_stopCount;
}

AudioDevice::Info VirtualAudioDevice::info() const {
    Info info;
    // A microphone name appears only while running with input, so a device started for output
    // alone reports no input.
    info.inputName = m_running && m_withInput ? QStringLiteral("virtual microphone") : QString();
    info.outputName = QStringLiteral("virtual speaker");
    info.bufferFrames = m_bufferFrames;
    info.headphones = m_headphones;
    return info;
}

void VirtualAudioDevice::feedMicrophone(const std::vector<float>& samples, int chunk) {
    feedMicrophone(samples.data(), int(samples.size()), chunk);
}

// Feeding is dropped silently when the device is stopped, output-only or has no capture callback;
// a chunk of 0 or less sends everything in one call, and count 1000 with chunk 480 gives calls of
// 480, 480 and 40.
void VirtualAudioDevice::feedMicrophone(const float* samples, int count, int chunk) {
    if (!m_running || !m_withInput || !onCapture)
        return;
    if (chunk <= 0)
        chunk = count;
    for (int at = 0; at < count; at += chunk)
        onCapture(samples + at, std::min(chunk, count - at));
}

std::vector<float> VirtualAudioDevice::pullSpeaker(int count) {
    if (!m_running || count <= 0)
        return {};
    // The buffer starts as silence, so without a render callback the test gets count zeros back.
    std::vector<float> out(size_t(count), 0.0f);
    if (onRender)
        onRender(out.data(), count);
    return out;
}

// Each fire method calls its handler only when one is set and does nothing otherwise.
void VirtualAudioDevice::fireInterruptionEnded() {
    if (onInterruptionEnded)
        onInterruptionEnded();
}

void VirtualAudioDevice::fireMediaServicesReset() {
    if (onMediaServicesReset)
        onMediaServicesReset();
}

void VirtualAudioDevice::fireConfigurationChange() {
    if (onConfigurationChange)
        onConfigurationChange();
}

void VirtualAudioDevice::fireRouteChange() {
    if (onRouteChange)
        onRouteChange();
}

} // namespace amarel
