// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/WebRtcVoiceProcessor.h"
#include "tests/audio_linux/TestSignals.h"

#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace amarel;
using namespace amarel::testing;

namespace {

struct Run {
    std::vector<float> captured;  // what the microphone delivered
    std::vector<float> processed; // what processCapture() gave back, in order
    int mostHeld = 0;             // the most samples kept back after any call
};

// Speaker and microphone in lock step, `block` samples at a time, the way a device calls
// the processor; the microphone hears `near` plus the speaker `delay` samples late.
Run simulate(WebRtcVoiceProcessor& processor, const std::vector<float>& far,
             const std::vector<float>& near, int delay, float echoGain, int block,
             bool feedRender = true) {
    const int frames = int(near.size());
    Run run;
    run.captured.resize(frames);
    run.processed.reserve(frames);
    std::vector<float> render(block), silence(block, 0.f);
    std::vector<float> out(block + VoiceProcessor::maxHeld);
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        for (int i = 0; i < n; ++i)
            render[i] = at + i < int(far.size()) ? far[at + i] : 0.f;
        if (!far.empty())
            processor.processRender(feedRender ? render.data() : silence.data(), n);
        for (int i = at; i < at + n; ++i) {
            const int source = i - delay;
            const float echo = source >= 0 && source < int(far.size()) ? far[source] : 0.f;
            run.captured[i] = near[i] + echoGain * echo;
        }
        const int written = processor.processCapture(run.captured.data() + at, n, out.data());
        run.processed.insert(run.processed.end(), out.begin(), out.begin() + written);
        run.mostHeld = std::max(run.mostHeld, at + n - int(run.processed.size()));
    }
    return run;
}

double decibels(double ratio) {
    return 10.0 * std::log10(ratio);
}

// Energy ratio of captured to processed over the last `seconds` processed, once the
// canceller has converged.
double reductionDb(const Run& run, double seconds) {
    const int tail = int(seconds * Rate);
    const int from = int(run.processed.size()) - tail;
    return decibels(energy(run.captured.data() + from, tail) /
                    std::max(energy(run.processed.data() + from, tail), 1e-12));
}

VoiceProcessor::Settings plain(bool gainControl = false, bool strong = false) {
    VoiceProcessor::Settings settings;
    settings.bypass = false;
    settings.gainControl = gainControl;
    settings.strongNoiseSuppression = strong;
    return settings;
}

} // namespace

class TestWebRtcVoiceProcessor : public QObject {
    Q_OBJECT

private slots:
    void available() { QVERIFY(WebRtcVoiceProcessor().isAvailable()); }

    void createGivesTheWebRtcProcessor() {
        auto processor = VoiceProcessor::create();
        QVERIFY(dynamic_cast<WebRtcVoiceProcessor*>(processor.get()));
        QCOMPARE(processor->settings(), VoiceProcessor::Settings{});
    }

    void echoIsCancelled_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("hintMs");
        QTest::newRow("30 ms echo, 480-sample buffers") << 30 << 480 << 40;
        QTest::newRow("45 ms echo, 441-sample buffers") << 45 << 441 << 40;
        QTest::newRow("20 ms echo, 1024-sample buffers") << 20 << 1024 << 40;
        QTest::newRow("120 ms echo, told 40 ms") << 120 << 480 << 40;
    }

    // Echo return loss enhancement: the speaker's signal that comes back through the
    // microphone is removed, as long as the canceller is fed what the speaker played.
    void echoIsCancelled() {
        QFETCH(int, delayMs);
        QFETCH(int, block);
        QFETCH(int, hintMs);
        WebRtcVoiceProcessor processor;
        processor.setSettings(plain());
        processor.setStreamDelayMs(hintMs);
        const int frames = 8 * Rate;
        const auto far = speechLike(frames, 0.5f);
        const auto near = whiteNoise(frames, 1e-4f);
        const Run run = simulate(processor, far, near, delayMs * Rate / 1000, 0.5f, block);
        const double erle = reductionDb(run, 3.0);
        qInfo("ERLE %.1f dB (echo %d ms, buffers of %d)", erle, delayMs, block);
        QVERIFY2(erle > 15.0, qPrintable(QString::number(erle)));
    }

    // The same echo with the speaker's signal withheld: what is removed above is removed by
    // the canceller, not by noise suppression.
    void echoStaysWithoutRenderFeed() {
        WebRtcVoiceProcessor processor;
        processor.setSettings(plain());
        const int frames = 8 * Rate;
        const auto far = speechLike(frames, 0.5f);
        const auto near = whiteNoise(frames, 1e-4f);
        const Run run = simulate(processor, far, near, 30 * Rate / 1000, 0.5f, 480, false);
        const double reduction = reductionDb(run, 3.0);
        qInfo("reduction without render feed %.1f dB", reduction);
        QVERIFY2(reduction < 6.0, qPrintable(QString::number(reduction)));
    }

    void bypassLeavesSamplesUntouched_data() {
        QTest::addColumn<int>("block");
        QTest::newRow("100") << 100;
        QTest::newRow("480") << 480;
        QTest::newRow("1031") << 1031;
    }

    void bypassLeavesSamplesUntouched() {
        QFETCH(int, block);
        WebRtcVoiceProcessor processor;
        VoiceProcessor::Settings settings;
        settings.bypass = true;
        processor.setSettings(settings);
        QCOMPARE(processor.settings(), settings);
        const int frames = 2 * Rate;
        const auto far = speechLike(frames, 0.5f, 3);
        const auto near = speechLike(frames, 0.3f, 5);
        const Run run = simulate(processor, far, near, 1440, 0.5f, block);
        QVERIFY(run.processed == run.captured);
    }

    // The chunking does not depend on how the device cuts the stream: the processed output is
    // the same sample for sample whatever the buffer size, and a sample waits only for the
    // rest of its chunk, so whole-chunk buffers come back in the same call.
    void outputIndependentOfBufferSize_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("mostHeld");
        QTest::newRow("480") << 480 << 0;
        QTest::newRow("960") << 960 << 0;
        QTest::newRow("100") << 100 << 460;
        QTest::newRow("441") << 441 << 477;
        QTest::newRow("2000") << 2000 << 400;
        QTest::newRow("4801") << 4801 << 19;
    }

    void outputIndependentOfBufferSize() {
        QFETCH(int, block);
        QFETCH(int, mostHeld);
        const int frames = 2 * Rate;
        const auto near = speechLike(frames, 0.3f);
        const std::vector<float> none;
        WebRtcVoiceProcessor reference;
        reference.setSettings(plain(true));
        const Run expected = simulate(reference, none, near, 0, 0.f, 480);
        QCOMPARE(int(expected.processed.size()), frames);
        WebRtcVoiceProcessor processor;
        processor.setSettings(plain(true));
        const Run run = simulate(processor, none, near, 0, 0.f, block);
        QCOMPARE(run.mostHeld, mostHeld);
        QCOMPARE(int(run.processed.size()), frames / 480 * 480);
        QVERIFY(std::equal(run.processed.begin(), run.processed.end(), expected.processed.begin()));
        QVERIFY(run.processed !=
                std::vector<float>(near.begin(), near.begin() + frames / 480 * 480));
        QVERIFY(energy(run.processed.data(), int(run.processed.size())) > 0.0);
    }

    // Bypass switched on and off at any point of a chunk: every captured sample leaves exactly
    // once and in order, untouched while bypassed.
    void bypassSwitchKeepsEverySampleOnce() {
        WebRtcVoiceProcessor processor;
        const auto input = speechLike(Rate, 0.3f);
        std::vector<float> out(441 + VoiceProcessor::maxHeld);
        size_t taken = 0, given = 0;
        for (int call = 0; taken + 441 <= input.size(); ++call) {
            VoiceProcessor::Settings settings = plain();
            settings.bypass = (call / 3) % 2; // three buffers on, three off
            processor.setSettings(settings);
            const int written = processor.processCapture(input.data() + taken, 441, out.data());
            taken += 441;
            QVERIFY(given + size_t(written) <= taken);
            if (settings.bypass) {
                QCOMPARE(given + size_t(written), taken);
                QVERIFY(std::equal(out.begin(), out.begin() + written, input.begin() + given));
            }
            given += size_t(written);
            QVERIFY(taken - given < size_t(WebRtcVoiceProcessor::ChunkFrames));
        }
    }

    // Adaptive digital gain raises quiet speech; without it the level stays where it was.
    void gainControlRaisesQuietSpeech() {
        const int frames = 6 * Rate;
        const auto near = speechLike(frames, 0.02f);
        const std::vector<float> none;
        WebRtcVoiceProcessor withGain;
        withGain.setSettings(plain(true));
        WebRtcVoiceProcessor without;
        without.setSettings(plain(false));
        const double gainOn = -reductionDb(simulate(withGain, none, near, 0, 0.f, 480), 2.0);
        const double gainOff = -reductionDb(simulate(without, none, near, 0, 0.f, 480), 2.0);
        qInfo("level change: gain control on %.1f dB, off %.1f dB", gainOn, gainOff);
        QVERIFY2(gainOn > gainOff + 3.0, qPrintable(QString::number(gainOn - gainOff)));
        QVERIFY(gainOff < 1.0);
    }

    // Voice isolation suppresses steady background noise harder than the normal setting.
    void strongNoiseSuppression() {
        const int frames = 4 * Rate;
        const auto noise = whiteNoise(frames, 0.05f);
        const std::vector<float> none;
        WebRtcVoiceProcessor moderate;
        moderate.setSettings(plain(false, false));
        WebRtcVoiceProcessor strong;
        strong.setSettings(plain(false, true));
        const double moderateDb = reductionDb(simulate(moderate, none, noise, 0, 0.f, 480), 2.0);
        const double strongDb = reductionDb(simulate(strong, none, noise, 0, 0.f, 480), 2.0);
        qInfo("noise reduction: moderate %.1f dB, strong %.1f dB", moderateDb, strongDb);
        QVERIFY(moderateDb > 3.0);
        QVERIFY2(strongDb > moderateDb + 3.0, qPrintable(QString::number(strongDb)));
    }

    // The audio thread keeps processing while another thread flips the settings; the last
    // setting wins from the next buffer on.
    void settingsSwitchWhileProcessing() {
        WebRtcVoiceProcessor processor;
        std::atomic<bool> stop{false};
        std::atomic<int> buffers{0};
        std::atomic<bool> lastUntouched{false};
        std::thread audio([&] {
            const auto input = speechLike(480 * 4, 0.3f);
            std::vector<float> buffer(441), out(441 + VoiceProcessor::maxHeld);
            int at = 0;
            while (!stop.load()) {
                for (int i = 0; i < 441; ++i)
                    buffer[i] = input[(at + i) % input.size()];
                at += 441;
                processor.processRender(buffer.data(), 441);
                const int written = processor.processCapture(buffer.data(), 441, out.data());
                lastUntouched.store(written == 441 &&
                                    std::equal(buffer.begin(), buffer.end(), out.begin()));
                buffers.fetch_add(1);
            }
        });
        for (int i = 0; i < 500; ++i) {
            VoiceProcessor::Settings settings;
            settings.bypass = i % 2;
            settings.gainControl = i % 3;
            settings.strongNoiseSuppression = i % 5;
            processor.setSettings(settings);
            QCOMPARE(processor.settings(), settings);
        }
        VoiceProcessor::Settings last;
        last.bypass = true;
        processor.setSettings(last);
        int seen = buffers.load();
        QTRY_VERIFY_WITH_TIMEOUT(buffers.load() > seen + 2, 10000);
        QVERIFY(lastUntouched.load());
        last.bypass = false;
        processor.setSettings(last);
        seen = buffers.load();
        QTRY_VERIFY_WITH_TIMEOUT(buffers.load() > seen + 2, 10000);
        QVERIFY(!lastUntouched.load());
        stop.store(true);
        audio.join();
    }

    // reset() forgets the chunk in hand and the learned echo path.
    void resetStartsClean() {
        WebRtcVoiceProcessor processor;
        processor.setSettings(plain());
        const auto near = speechLike(Rate, 0.3f);
        const std::vector<float> none;
        const Run before = simulate(processor, none, near, 0, 0.f, 300);
        QCOMPARE(before.processed.size(), near.size());
        std::vector<float> out(300 + VoiceProcessor::maxHeld);
        QCOMPARE(processor.processCapture(near.data(), 300, out.data()), 0);
        processor.reset();
        // The 300 samples held before the reset are gone: the next chunk is the new one alone.
        QCOMPARE(processor.processCapture(near.data(), 300, out.data()), 0);
        QCOMPARE(processor.processCapture(near.data() + 300, 180, out.data()), 480);
        QCOMPARE(processor.settings(), plain());
    }
};

QTEST_GUILESS_MAIN(TestWebRtcVoiceProcessor)
#include "tst_webrtcvoiceprocessor.moc"
