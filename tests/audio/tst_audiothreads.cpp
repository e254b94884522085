// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine with its device callbacks on a real second thread, as a sound server drives
// it, while the main thread uses every operation: nothing is lost, counted twice or left
// queued. Bounded by iterations, not by time.
#include "audio/OpusCodec.h"
#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>

using namespace amarel;
using namespace amarel::testsignals;
using Profile = AudioEngine::Profile;

class TestAudioThreads : public QObject {
    Q_OBJECT
private slots:
    void audioThreadAgainstMainThread();
};

void TestAudioThreads::audioThreadAgainstMainThread() {
    VirtualClock clock;
    auto owned = std::make_unique<VirtualAudioDevice>();
    VirtualAudioDevice* device = owned.get();
    AudioEngine engine(std::move(owned), std::make_unique<RecordingVoiceProcessor>(), clock);

    std::mutex seen;
    QList<quint16> seqs;
    std::atomic<int> localLevels{0};
    std::atomic<int> zeroLevels{0};
    engine.onFrame = [&](QByteArray frame) {
        std::lock_guard guard(seen);
        seqs.append(quint16((quint8(frame[2]) << 8) | quint8(frame[3])));
    };
    engine.onLocalLevel = [&](float) { ++localLevels; };
    engine.onRemoteLevel = [&](float level) {
        if (level == 0.0f)
            ++zeroLevels;
    };
    engine.setTransmitting(true);
    engine.setProfile(Profile::duplex);

    auto encoder = OpusEncoder::create(24000);
    const auto tone = sine(960 * 3, 300.0, 0.2);
    QList<QByteArray> packets;
    for (int k = 0; k < 3; ++k)
        packets.append(*encoder->encode(tone.data() + 960 * k));
    const QByteArray frame = AudioFrame::pack(1, 0, packets);

    const int periods = 3000; // 30 s of 10 ms periods
    std::atomic<bool> go{false};
    std::thread audio([&] {
        const auto voice = speechLike(480 * 100);
        std::vector<float> out(480);
        while (!go.load())
            std::this_thread::yield();
        for (int p = 0; p < periods; ++p) {
            device->feedMicrophone(voice.data() + 480 * (p % 100), 480);
            device->onRender(out.data(), 480);
        }
    });

    go = true;
    int recorded = 0;
    for (int k = 0; k < 600; ++k) {
        engine.receive(frame);
        if (k % 7 == 0)
            engine.chirp(k % 2 == 0);
        if (k % 50 == 10)
            engine.beginRecording();
        if (k % 50 == 40)
            recorded += engine.endRecording() ? 1 : 0;
        if (k % 13 == 0)
            engine.setSmartGate(!engine.smartGate());
        if (k % 17 == 0)
            engine.setPacketsPerFrame(k % 2 ? 3 : 5);
        if (k % 5 == 0)
            engine.flush();
        clock.advance(Milliseconds(10));
        // Frames and levels reach the main thread through its event loop.
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
    audio.join();

    // Frames went out in order, each seq once.
    {
        std::lock_guard guard(seen);
        QVERIFY(!seqs.isEmpty());
        for (qsizetype k = 1; k < seqs.size(); ++k)
            QCOMPARE(seqs[k], quint16(seqs[k - 1] + 1));
    }
    QTRY_COMPARE(localLevels.load(), periods * 480 / 1024 / 3);

    // Everything scheduled plays out and the books balance. A flush with nothing queued would
    // end prebuffering for good, so only a non-empty queue is flushed.
    if (AudioEngineProbe::queuedFrames(engine) > 0)
        engine.flush();
    for (int k = 0; k < 1000 && AudioEngineProbe::queuedFrames(engine) > 0; ++k)
        device->pullSpeaker(4800);
    QCOMPARE(AudioEngineProbe::queuedFrames(engine), 0);
    QCOMPARE(AudioEngineProbe::playerBuffers(engine), 0);
    QVERIFY(AudioEngineProbe::prebuffering(engine));
    QVERIFY(zeroLevels.load() >= 1);
    Q_UNUSED(recorded);
}

QTEST_GUILESS_MAIN(TestAudioThreads)
#include "tst_audiothreads.moc"
