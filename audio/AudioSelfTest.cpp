// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioSelfTest.h"

#include "audio/QtAudioDevice.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace amarel {

namespace {

constexpr int Rate = 48000;
// A 50 ms sweep over the band every speaker and microphone carries: its autocorrelation has
// one sharp peak (the engine's two-tone cue repeats itself every period and would not).
constexpr int SweepFrames = Rate / 20;
constexpr double SweepFromHz = 500.0;
constexpr double SweepToHz = 4000.0;
constexpr float SweepAmplitude = 0.3f;
// Capture that settles the streams before the sweep, and how long we listen after it: room
// for Bluetooth, whose round trip can reach a few hundred milliseconds.
constexpr int SettleFrames = Rate / 5;
constexpr int ListenFrames = Rate;
constexpr int CaptureCapacity = 2 * Rate + SettleFrames;
constexpr int MaxBlocks = 4096;
// Normalized correlation above which the sweep counts as heard. Unrelated sound of a second
// scores about 0.1 against a sweep this long.
constexpr double HeardScore = 0.3;
constexpr int Decimation = 4;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<float> makeSweep() {
    std::vector<float> sweep(SweepFrames);
    const double seconds = double(SweepFrames) / Rate;
    const int edge = Rate / 200; // 5 ms raised-cosine fades, so the sweep does not click
    for (int i = 0; i < SweepFrames; ++i) {
        const double t = double(i) / Rate;
        const double phase =
            2.0 * M_PI * (SweepFromHz * t + (SweepToHz - SweepFromHz) * t * t / (2.0 * seconds));
        const int fromEdge = std::min(i, SweepFrames - 1 - i);
        const double gain = fromEdge < edge ? 0.5 - 0.5 * std::cos(M_PI * fromEdge / edge) : 1.0;
        sweep[i] = float(SweepAmplitude * gain * std::sin(phase));
    }
    return sweep;
}

// Normalized correlation of `needle` at each of `offsets` in `haystack`; the best one.
struct Match {
    int offset = -1;
    double score = 0.0;
};

Match bestMatch(const std::vector<float>& haystack, int from, int to,
                const std::vector<float>& needle, int step = 1) {
    Match best;
    const int length = int(needle.size());
    double needleEnergy = 0.0;
    for (float s : needle)
        needleEnergy += double(s) * s;
    for (int offset = std::max(from, 0); offset + length <= int(haystack.size()) && offset <= to;
         offset += step) {
        double dot = 0.0, energy = 0.0;
        for (int i = 0; i < length; ++i) {
            const double h = haystack[offset + i];
            dot += h * needle[i];
            energy += h * h;
        }
        if (energy <= 0.0)
            continue;
        const double score = dot / std::sqrt(needleEnergy * energy);
        if (score > best.score)
            best = {offset, score};
    }
    return best;
}

std::vector<float> decimate(const float* samples, int count) {
    std::vector<float> out(count / Decimation);
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0.f;
        for (int k = 0; k < Decimation; ++k)
            sum += samples[i * Decimation + k];
        out[i] = sum / Decimation;
    }
    return out;
}

// Where the sweep starts in `captured[from, to)`: a coarse search at a quarter of the rate,
// then the exact sample around it.
Match findSweep(const std::vector<float>& captured, int from, int to,
                const std::vector<float>& sweep) {
    if (to - from < SweepFrames)
        return {};
    const Match coarse = bestMatch(decimate(captured.data() + from, to - from), 0, to - from,
                                   decimate(sweep.data(), int(sweep.size())));
    if (coarse.offset < 0)
        return {};
    const int around = from + coarse.offset * Decimation;
    return bestMatch(captured, std::max(around - 2 * Decimation, from),
                     std::min(around + 2 * Decimation, to - SweepFrames), sweep);
}

// Spins the event loop until `done` or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

// Shared with the audio thread; sized before the device starts.
struct Probe {
    std::vector<float> sweep = makeSweep();
    std::vector<float> captured = std::vector<float>(CaptureCapacity);
    std::atomic<int> capturedFrames{0};
    // End (in captured samples) and arrival time of each microphone buffer.
    std::array<int, MaxBlocks> blockEnd{};
    std::array<qint64, MaxBlocks> blockNs{};
    std::atomic<int> blocks{0};
    std::atomic<bool> play{false};
    std::atomic<qint64> sweepNs{-1};
    int played = -1; // audio thread: sweep samples handed out so far

    void capture(const float* samples, int count) {
        const qint64 now = nowNs();
        const int at = capturedFrames.load(std::memory_order_relaxed);
        const int n = std::clamp(CaptureCapacity - at, 0, count);
        std::copy_n(samples, n, captured.begin() + at);
        const int block = blocks.load(std::memory_order_relaxed);
        if (block < MaxBlocks) {
            blockEnd[block] = at + count;
            blockNs[block] = now;
            blocks.store(block + 1, std::memory_order_release);
        }
        capturedFrames.store(at + count, std::memory_order_release);
    }

    void render(float* samples, int count) {
        if (played < 0 && play.load(std::memory_order_acquire)) {
            played = 0;
            sweepNs.store(nowNs(), std::memory_order_release);
        }
        if (played < 0 || played >= SweepFrames)
            return;
        const int n = std::min(count, SweepFrames - played);
        std::copy_n(sweep.begin() + played, n, samples);
        played += n;
    }

    // When captured sample `index` arrived: the last sample of a buffer arrives with it.
    qint64 arrivalNs(int index) const {
        const int count = blocks.load(std::memory_order_acquire);
        for (int b = 0; b < count; ++b)
            if (blockEnd[b] > index)
                return blockNs[b] - qint64(blockEnd[b] - index) * 1000000000 / Rate;
        return -1;
    }
};

} // namespace

int runAudioSelfTest(QTextStream& out) {
    QtAudioDevice device;
    return runAudioSelfTest(device, out);
}

int runAudioSelfTest(AudioDevice& device, QTextStream& out) {
    Probe probe;
    device.onCapture = [&probe](const float* samples, int count) { probe.capture(samples, count); };
    device.onRender = [&probe](float* samples, int count) { probe.render(samples, count); };
    const auto forget = [&device] {
        device.stop();
        device.onCapture = nullptr;
        device.onRender = nullptr;
    };

    if (const auto error = device.start(true)) {
        forget();
        out << "error: " << *error << Qt::endl;
        return 1;
    }
    const AudioDevice::Info info = device.info();
    out << "input: " << info.inputName << Qt::endl;
    out << "output: " << info.outputName << Qt::endl;
    out << "buffer-ms: " << qRound(info.bufferFrames * 1000.0 / Rate) << Qt::endl;

    waitFor([&] { return probe.capturedFrames.load() >= SettleFrames; }, 3000);
    const int searchFrom = std::min(probe.capturedFrames.load(), CaptureCapacity);
    probe.play.store(true, std::memory_order_release);
    waitFor(
        [&] {
            return probe.sweepNs.load() >= 0 &&
                   probe.capturedFrames.load() >= searchFrom + ListenFrames;
        },
        4000);
    forget(); // the audio thread is done with the probe from here on

    const int captured = std::min(probe.capturedFrames.load(), CaptureCapacity);
    double sum = 0.0;
    for (int i = searchFrom; i < captured; ++i)
        sum += double(probe.captured[i]) * probe.captured[i];
    const double level = captured > searchFrom ? std::sqrt(sum / (captured - searchFrom)) : 0.0;
    out << "level: " << QString::number(level, 'f', 4) << Qt::endl;

    const qint64 sweepNs = probe.sweepNs.load();
    const Match match = findSweep(probe.captured, searchFrom, captured, probe.sweep);
    const qint64 arrivalNs = match.score >= HeardScore ? probe.arrivalNs(match.offset) : -1;
    if (sweepNs >= 0 && arrivalNs >= 0)
        out << "round-trip-ms: " << qRound(std::max<qint64>(arrivalNs - sweepNs, 0) / 1e6)
            << Qt::endl;
    else
        out << "round-trip-ms: none" << Qt::endl;
    return 0;
}

} // namespace amarel
