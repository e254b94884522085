// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioDevice.h"
#include "audio/WavFile.h"

#include <QVector>
#include <atomic>
#include <memory>
#include <thread>

namespace amarel {

// Sound hardware made of files, for machines without any: the microphone plays a WAVE file
// in real time (silence after its end) and whatever the speaker plays is written to another
// WAVE file. Runs its own thread in 10 ms periods.
class FileAudioDevice final : public AudioDevice {
public:
    // Either path may be empty: no microphone, or speaker output discarded.
    FileAudioDevice(QString microphoneFile, QString speakerFile);
    ~FileAudioDevice() override;

    std::optional<QString> start(bool withInput) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    Info info() const override;
    bool headphonesConnected() const override { return false; }

    // Without real time, start() runs no thread and the periods are driven by step().
    void setRealTime(bool realTime) { m_realTime = realTime; }
    // One period: capture then render `frames` samples.
    void step(int frames);

    static constexpr int periodFrames = 480; // 10 ms at 48 kHz

private:
    void run();

    QString m_microphoneFile;
    QString m_speakerFile;
    QVector<float> m_microphone;
    qsizetype m_readAt = 0;
    bool m_withInput = false;
    bool m_realTime = true;
    std::unique_ptr<WavWriter> m_writer;
    QVector<float> m_period;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};

} // namespace amarel
