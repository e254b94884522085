// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PacedAudioDevice.h"

#include <algorithm>

namespace amarel {

PacedAudioDevice::~PacedAudioDevice() {
    // Joins the device thread before the members it uses are destroyed, since destroying a
    // joinable std::thread ends the program.
    stop();
}

std::optional<QString> PacedAudioDevice::start(bool withInput) {
    // Stops any earlier thread first, so at most one device thread runs; starting never reports an
    // error.
    stop();
    m_withInput = withInput;
    m_stopRequested = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return std::nullopt;
}

void PacedAudioDevice::stop() {
    if (m_thread.joinable()) {
        // The flag is set before joining so the loop ends after its current period; a stop may
        // wait up to one period plus the callbacks.
        m_stopRequested = true;
        m_thread.join();
    }
    m_running = false;
}

AudioDevice::Info PacedAudioDevice::info() const {
    Info info;
    if (m_withInput)
        info.inputName = QStringLiteral("paced microphone");
    info.outputName = QStringLiteral("paced speaker");
    info.bufferFrames = periodFrames;
    return info;
}

void PacedAudioDevice::run() {
    // Due times advance by a fixed period from the start rather than from now, so a late wake-up
    // does not shift the schedule, and after an overrun sleep_until returns at once until it
    // catches up.
    auto due = SteadyClock::now();
    float* buffer = m_buffer.data();
    while (!m_stopRequested) {
        std::this_thread::sleep_until(due);
        if (m_withInput) {
            std::fill_n(buffer, periodFrames, 0.0f);
            if (microphone)
                microphone(buffer, periodFrames, due);
            if (onCapture)
                onCapture(buffer, periodFrames);
        }
        // The buffer is cleared again because capture used it just before, and the render callback
        // must start from silence.
        std::fill_n(buffer, periodFrames, 0.0f);
        if (onRender)
            onRender(buffer, periodFrames);
        if (speaker)
            speaker(buffer, periodFrames, due);
        due += period;
    }
}

} // namespace amarel
