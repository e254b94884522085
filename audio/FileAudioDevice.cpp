// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/FileAudioDevice.h"

#include <QFileInfo>
#include <chrono>

namespace amarel {

FileAudioDevice::FileAudioDevice(QString microphoneFile, QString speakerFile)
    : m_microphoneFile(std::move(microphoneFile))
    , m_speakerFile(std::move(speakerFile)) {}

FileAudioDevice::~FileAudioDevice() {
    stop();
}

// Calling stop() first joins any running thread. The microphone file is decoded once and the
// writer opened once, and both are kept across restarts. m_readAt is never reset, so a restart
// continues where the file left off. An error return leaves the device stopped.
std::optional<QString> FileAudioDevice::start(bool withInput) {
    stop();
    if (withInput) {
        if (m_microphoneFile.isEmpty())
            return QStringLiteral("No microphone input available");
        if (m_microphone.isEmpty()) {
            QString error;
            auto samples = readWavAs48kMono(m_microphoneFile, &error);
            if (!samples)
                return QStringLiteral("cannot read %1: %2").arg(m_microphoneFile, error);
            m_microphone = std::move(*samples);
        }
    }
    if (!m_speakerFile.isEmpty() && !m_writer) {
        auto writer = std::make_unique<WavWriter>(m_speakerFile);
        if (!writer->open())
            return QStringLiteral("cannot write %1: %2").arg(m_speakerFile, writer->errorString());
        m_writer = std::move(writer);
    }
    // These fields are set before the thread starts, so run() sees them from its first step.
    m_withInput = withInput;
    m_period.resize(periodFrames);
    m_stopRequested = false;
    m_running = true;
    if (m_realTime)
        m_thread = std::thread([this] { run(); });
    return std::nullopt;
}

// Without real time no thread exists and only the flag is cleared. The flush leaves the file
// playable after stopping.
void FileAudioDevice::stop() {
    if (m_thread.joinable()) {
        m_stopRequested = true;
        m_thread.join();
    }
    m_running = false;
    if (m_writer)
        m_writer->flush();
}

AudioDevice::Info FileAudioDevice::info() const {
    Info info;
    if (m_withInput)
        info.inputName = QFileInfo(m_microphoneFile).fileName();
    info.outputName = m_speakerFile.isEmpty() ? QStringLiteral("(discarded)")
                                              : QFileInfo(m_speakerFile).fileName();
    info.bufferFrames = periodFrames;
    return info;
}

// One buffer serves both directions and grows for larger requests. With 1000 file samples,
// m_readAt 960 and 480 frames, n is 40 and the other 440 are silence.
void FileAudioDevice::step(int frames) {
    if (m_period.size() < frames)
        m_period.resize(frames);
    float* buffer = m_period.data();
    if (m_withInput && onCapture) {
        // The microphone keeps time with the file; after its end it hears silence.
        const qsizetype left = std::max<qsizetype>(0, m_microphone.size() - m_readAt);
        const qsizetype n = std::min<qsizetype>(frames, left);
        std::copy_n(m_microphone.constData() + m_readAt, n, buffer);
        std::fill(buffer + n, buffer + frames, 0.0f);
        m_readAt += n;
        onCapture(buffer, frames);
    }
    // The buffer is cleared after capture, so render starts from silence and the file gets silence
    // when onRender is unset.
    std::fill(buffer, buffer + frames, 0.0f);
    if (onRender)
        onRender(buffer, frames);
    if (m_writer)
        m_writer->write(buffer, frames);
}

// Each deadline is the previous one plus 10 ms, so the time step() takes does not add up. After a
// stall, sleep_until returns at once until the periods catch up.
void FileAudioDevice::run() {
    using clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::milliseconds(10);
    auto next = clock::now();
    int periods = 0;
    while (!m_stopRequested) {
        step(periodFrames);
        if (m_writer && ++periods % 100 == 0)
            m_writer->flush(); // keep the file playable once a second
        next += period;
        std::this_thread::sleep_until(next);
    }
}

} // namespace amarel
