// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioEngine.h"
#include "audio/testing/AudioEngineProbe.h"
#include "audio/testing/RecordingVoiceProcessor.h"
#include "audio/testing/VirtualAudioDevice.h"
#include "platform/testing/VirtualClock.h"

#include <QList>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace amarel {

// An engine on a virtual device, a recording voice processor and a virtual clock, with every
// callback recorded.
struct EngineRig {
    // The raw device and processor pointers are taken before ownership moves into the engine, and
    // they stay usable for as long as `engine` lives. With withProcessor false, `processor` stays
    // null and the engine receives an empty pointer.
    explicit EngineRig(bool withProcessor = true) {
        auto dev = std::make_unique<VirtualAudioDevice>();
        device = dev.get();
        std::unique_ptr<RecordingVoiceProcessor> proc;
        if (withProcessor) {
            proc = std::make_unique<RecordingVoiceProcessor>();
            processor = proc.get();
        }
        engine = std::make_unique<AudioEngine>(std::move(dev), std::move(proc), clock);
        // All four callbacks capture `this`, so they write into this rig's lists and counter.
        engine->onFrame = [this](QByteArray frame) { frames.append(frame); };
        engine->onLocalLevel = [this](float level) { localLevels.append(level); };
        engine->onRemoteLevel = [this](float level) { remoteLevels.append(level); };
        engine->onStateChange = [this] { ++stateChanges; };
    }

    // Resetting in the body destroys the engine before the lists its callbacks append to. Member
    // destruction alone would destroy those lists first, because they are declared after `engine`.
    ~EngineRig() { engine.reset(); }

    // Feeds microphone samples in device periods of `chunk`, moving the clock along.
    void feed(const std::vector<float>& samples, int chunk) {
        // The last period may be short: 1000 samples in periods of 480 are fed as 480, 480 and 40.
        for (size_t at = 0; at < samples.size(); at += size_t(chunk)) {
            const int n = int(std::min(samples.size() - at, size_t(chunk)));
            device->feedMicrophone(samples.data() + at, n);
            advanceBySamples(n);
        }
    }

    // Milliseconds are derived from the running sample total, and the clock advances by the
    // difference, so rounding never accumulates. Feeding 1024 samples three times gives totals of
    // 21, 42 and 64 ms, which are steps of 21, 21 and 22.
    void advanceBySamples(int n) {
        m_sampleClock += n;
        const qint64 ms = m_sampleClock * 1000 / 48000;
        clock.advance(Milliseconds(ms - m_advancedMs));
        m_advancedMs = ms;
    }

    VirtualClock clock;
    VirtualAudioDevice* device = nullptr;
    RecordingVoiceProcessor* processor = nullptr;
    std::unique_ptr<AudioEngine> engine;
    QList<QByteArray> frames;
    QList<float> localLevels;
    QList<float> remoteLevels;
    int stateChanges = 0;

private:
    // These are the total samples fed so far and the milliseconds already passed to the clock;
    // advanceBySamples keeps them in step.
    qint64 m_sampleClock = 0;
    qint64 m_advancedMs = 0;
};

// Collects what is written to stderr while it lives.
class StderrCapture {
public:
    // Flushing first keeps output buffered before construction out of the capture. The duplicated
    // descriptor keeps the real stderr so restore() can put it back.
    StderrCapture() {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(m_file);
    }
    // Calling text() restores stderr first, so nothing written after the first call is captured.
    // It then reads the temporary file from the start.
    QByteArray text() {
        restore();
        std::rewind(m_file);
        QByteArray out;
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            out.append(buffer, qsizetype(n));
        return out;
    }

private:
    // This guard lets text() and the destructor both call restore() while the descriptors are
    // swapped back only once.
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

} // namespace amarel
