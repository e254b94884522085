// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MuLawCodec.h"
#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QTest>

using namespace amarel;
using namespace amarel::testsignals;
using Profile = AudioEngine::Profile;

namespace {

// Sample count after which the device has handed over enough blocks for `packets` packets of
// `packetSamples` each, when it delivers periods of `chunk`.
int samplesFedWhenReady(int packets, int packetSamples, int chunk) {
    // With a 1024-sample block, 3 packets of 960 need 2880 samples. That rounds up to 3072, the
    // end of the third block, and with periods of 441 it rounds up again to 3087, the end of the
    // seventh period.
    const int block = AudioEngine::captureBlock;
    const int needed = packets * packetSamples;
    const int blocksEnd = (needed + block - 1) / block * block;
    return (blocksEnd + chunk - 1) / chunk * chunk;
}

// The sequence number is read big-endian from bytes 2 and 3, so the frame must be at least four
// bytes long.
quint16 seqOf(const QByteArray& frame) {
    return quint16((quint8(frame[2]) << 8) | quint8(frame[3]));
}

} // namespace

class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void framesAfterWholeBlocks_data();
    void framesAfterWholeBlocks();
    void seqCountsAndWraps();
    void clearingTransmittingDiscardsHalfFrame();
    void nothingSentWithoutTransmitting();
    void levelEveryThirdBuffer();
    void gateSteadyLevels_data();
    void gateSteadyLevels();
    void gateHang();
    void recording_data();
    void recording();
    void emptyRecording();
    void recordingKeptAcrossTeardownUntilNextBegin();
    void muLawResamplesTo16k();
    void voiceProcessorInPath();
    void renderFeedsEchoCanceller();
    void seqAndFloorSurviveRebuild();
};

// There are two frame sizes over seven periods, plus one row with one packet per frame, for
// fifteen rows. The periods include sizes that divide neither 1024 nor 960 (441) and one longer
// than a frame (4800).
void TestCapture::framesAfterWholeBlocks_data() {
    QTest::addColumn<int>("packetsPerFrame");
    QTest::addColumn<int>("chunk");
    for (int ppf : {3, 5}) {
        for (int chunk : {128, 441, 480, 960, 1024, 2048, 4800}) {
            QTest::addRow("%s, periods of %d", ppf == 3 ? "walkie" : "together", chunk)
                << ppf << chunk;
        }
    }
    QTest::newRow("one packet per frame") << 1 << 480;
}

void TestCapture::framesAfterWholeBlocks() {
    QFETCH(int, packetsPerFrame);
    QFETCH(int, chunk);
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setPacketsPerFrame(packetsPerFrame);
    rig.engine->setProfile(Profile::duplex);

    // A walkie frame (3 × 960 = 2880 samples) or a together frame (4800) comes out with the
    // block that completes those samples, whatever the device's period.
    const auto voice = speechLike(48000);
    QList<int> fedAtFrame;
    int fed = 0;
    // Only whole periods are fed, so a trailing remainder is dropped. The device is fed directly,
    // without moving the clock.
    for (size_t at = 0; at + size_t(chunk) <= voice.size(); at += size_t(chunk)) {
        rig.device->feedMicrophone(voice.data() + at, chunk);
        fed += chunk;
        // After each period, every frame that has newly appeared is tagged with the running total.
        // Several frames completed in the same period all get the same total.
        while (fedAtFrame.size() < rig.frames.size())
            fedAtFrame.append(fed);
    }
    QVERIFY(fedAtFrame.size() >= 3);
    for (int k = 0; k < fedAtFrame.size(); ++k)
        QCOMPARE(fedAtFrame[k], samplesFedWhenReady((k + 1) * packetsPerFrame, 960, chunk));

    for (const QByteArray& frame : std::as_const(rig.frames)) {
        const auto unpacked = AudioFrame::unpack(frame);
        QVERIFY(unpacked);
        QCOMPARE(unpacked->codec, quint8(1));
        QCOMPARE(unpacked->packets.size(), qsizetype(packetsPerFrame));
        for (const QByteArray& packet : unpacked->packets)
            QVERIFY(!packet.isEmpty() && packet.size() < 400);
    }
}

void TestCapture::seqCountsAndWraps() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    // With one packet per frame, every block yields a frame.
    rig.engine->setPacketsPerFrame(1);
    rig.engine->setProfile(Profile::duplex);
    AudioEngineProbe::setSeq(*rig.engine, 65533);
    rig.feed(std::vector<float>(1024 * 5, 0.05f), 1024);
    QCOMPARE(rig.frames.size(), 5);
    // The quint16 sequence wraps from 65535 to 0.
    const QList<quint16> expected{65533, 65534, 65535, 0, 1};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(seqOf(rig.frames[k]), expected[k]);
}

void TestCapture::clearingTransmittingDiscardsHalfFrame() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setProfile(Profile::duplex);
    rig.feed(std::vector<float>(1024 * 3, 0.05f), 1024); // one frame
    QCOMPARE(rig.frames.size(), 1);
    rig.feed(std::vector<float>(1024 * 2, 0.05f), 1024); // two packets waiting
    // Clearing transmit discards the two packets waiting.
    rig.engine->setTransmitting(false);
    rig.feed(std::vector<float>(1024, 0.05f), 1024); // thrown away with them
    rig.engine->setTransmitting(true);
    rig.feed(std::vector<float>(1024 * 2, 0.05f), 1024);
    QCOMPARE(rig.frames.size(), 1); // two new packets are not a frame yet
    rig.feed(std::vector<float>(1024, 0.05f), 1024);
    QCOMPARE(rig.frames.size(), 2);
    // The new frame has seq 1 because only the one frame actually sent has used a sequence number.
    QCOMPARE(seqOf(rig.frames[1]), quint16(1));
    QCOMPARE(AudioFrame::unpack(rig.frames[1])->packets.size(), qsizetype(3));
}

void TestCapture::nothingSentWithoutTransmitting() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.feed(speechLike(48000), 480);
    QVERIFY(rig.frames.isEmpty());
    // Seq 0 shows the counter does not move while nothing is sent.
    QCOMPARE(AudioEngineProbe::seq(*rig.engine), quint16(0));
    // Listen has no microphone at all.
    rig.engine->setTransmitting(true);
    rig.engine->setProfile(Profile::listen);
    rig.localLevels.clear();
    rig.feed(speechLike(48000), 480);
    QVERIFY(rig.frames.isEmpty());
    QVERIFY(rig.localLevels.isEmpty());
}

// Seven constant blocks of 1024 are fed in periods of 512. A level is reported on every third
// block and equals that block's RMS, which is its amplitude; the seventh block starts a count that
// never completes. This is the same whether or not the engine transmits.
void TestCapture::levelEveryThirdBuffer() {
    for (bool transmitting : {false, true}) {
        EngineRig rig;
        rig.engine->setTransmitting(transmitting);
        rig.engine->setProfile(Profile::duplex);
        std::vector<float> samples;
        for (float amplitude : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
            const auto block = std::vector<float>(1024, amplitude);
            samples.insert(samples.end(), block.begin(), block.end());
        }
        rig.feed(samples, 512);
        // Buffers 3 and 6 report their own RMS.
        QCOMPARE(rig.localLevels.size(), 2);
        QCOMPARE(rig.localLevels[0], 0.3f);
        QCOMPARE(rig.localLevels[1], 0.6f);
    }
}

// Against the starting noise floor of 0.003, the levels 0.005 and 0.0085 lie below three times the
// floor and 0.02 lies above it.
void TestCapture::gateSteadyLevels_data() {
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("voice");
    QTest::newRow("0.0085 is silence") << 0.0085 << false;
    QTest::newRow("0.02 is voice") << 0.02 << true;
    QTest::newRow("0.005 is silence") << 0.005 << false;
}

void TestCapture::gateSteadyLevels() {
    QFETCH(double, level);
    QFETCH(bool, voice);
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setSmartGate(true);
    rig.engine->setProfile(Profile::duplex);
    // A tone whose RMS is `level`, for 10 s.
    const auto tone = sine(48000 * 10, 440.0, level * std::sqrt(2.0));
    rig.feed(tone, 1024);
    // 480000 samples make 468 whole blocks. The 768 samples left over never complete a block.
    const int blocks = 48000 * 10 / 1024;
    if (voice) {
        // 468 · 1024 = 479232 samples make 166 whole frames of 2880.
        QCOMPARE(rig.frames.size(), blocks * 1024 / 2880);
        QCOMPARE(AudioEngineProbe::noiseFloor(*rig.engine), 0.003f); // never raised
    } else {
        QCOMPARE(rig.frames.size(), 0);
        // The floor creeps towards the level but three times the floor stays above it.
        const float floor = AudioEngineProbe::noiseFloor(*rig.engine);
        QVERIFY(floor * 3 > level);
    }
}

void TestCapture::gateHang() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setSmartGate(true);
    rig.engine->setPacketsPerFrame(1);
    rig.engine->setProfile(Profile::duplex);
    const int block = AudioEngine::captureBlock;

    // Thirty voiced blocks give 30720 samples, or 32 one-packet frames.
    rig.feed(sine(block * 30, 300.0, 0.1), block);
    QCOMPARE(rig.frames.size(), 30 * block / 960);
    // Times are measured from the clock after the last voiced block, because feed() advances it
    // after each block.
    const QDateTime lastVoice = rig.clock.now();

    // Silence keeps going out for 1.5 s after the last voiced buffer, then stops.
    QList<qint64> sentAtMs;
    // 150 silent blocks cover about 3.2 s, well past the hang.
    for (int k = 0; k < 150; ++k) {
        const int before = rig.frames.size();
        rig.feed(std::vector<float>(size_t(block), 0.0f), block);
        if (rig.frames.size() > before)
            sentAtMs.append(lastVoice.msecsTo(rig.clock.now()));
    }
    QVERIFY(!sentAtMs.isEmpty());
    // The clock moves after each block: a buffer fed at t ≤ 1500 ms is sent.
    QVERIFY2(sentAtMs.last() > 1450 && sentAtMs.last() <= 1500 + 22,
             qPrintable(QString::number(sentAtMs.last())));
    QCOMPARE(sentAtMs.size(), 70); // 1500 ms at 21.33 ms per block; each block makes a packet
    const int afterHang = rig.frames.size();

    // The first voiced buffer after that is encoded at once.
    rig.feed(sine(block, 300.0, 0.1), block);
    QCOMPARE(rig.frames.size(), afterHang + 1);
}

void TestCapture::recording_data() {
    QTest::addColumn<int>("packets");
    QTest::addColumn<bool>("transmitting");
    QTest::addColumn<bool>("gate");
    QTest::newRow("50 packets") << 50 << false << false;
    QTest::newRow("while transmitting") << 50 << true << false;
    // Only 20 packets are recorded with the gate on, and silence is fed that the gate would
    // otherwise drop.
    QTest::newRow("gate ignored") << 20 << true << true;
    QTest::newRow("one packet") << 1 << false << false;
}

void TestCapture::recording() {
    QFETCH(int, packets);
    QFETCH(bool, transmitting);
    QFETCH(bool, gate);
    EngineRig rig;
    rig.engine->setTransmitting(transmitting);
    rig.engine->setSmartGate(gate);
    rig.engine->setProfile(Profile::duplex);
    rig.engine->beginRecording();
    // Silence: with the gate on it would be dropped, but a recording keeps everything.
    const int samples = samplesFedWhenReady(packets, 960, AudioEngine::captureBlock);
    rig.feed(std::vector<float>(size_t(samples), 0.0f), AudioEngine::captureBlock);
    // No live frames go out while recording, even in the rows that transmit.
    QVERIFY(rig.frames.isEmpty());
    const auto recording = rig.engine->endRecording();
    QVERIFY(recording);
    QCOMPARE(recording->codec, quint8(1));
    // Each packet of 960 samples at 48 kHz lasts 0.02 s.
    QCOMPARE(recording->seconds, packets * 0.02);
    QCOMPARE(seqOf(recording->data), quint16(0));
    const auto unpacked = AudioFrame::unpack(recording->data);
    QVERIFY(unpacked);
    QCOMPARE(unpacked->packets.size(), qsizetype(packets));
    // Packing the packets again with codec 1 and seq 0 reproduces the data, so a recording is one
    // frame holding all of its packets.
    QCOMPARE(AudioFrame::pack(1, 0, unpacked->packets), recording->data);
    QVERIFY(!AudioEngineProbe::recording(*rig.engine));

    // Live frames resume after the recording (seq untouched by it).
    if (transmitting) {
        rig.feed(std::vector<float>(1024 * 3, 0.1f), 1024);
        QCOMPARE(rig.frames.size(), 1);
        // Seq 0 on the first live frame shows the recording used no sequence number.
        QCOMPARE(seqOf(rig.frames[0]), quint16(0));
    }
}

void TestCapture::emptyRecording() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.engine->beginRecording();
    // With no samples fed, endRecording returns nothing.
    QVERIFY(!rig.engine->endRecording());
    // Without an encoder (listen) there is nothing either.
    rig.engine->setProfile(Profile::listen);
    rig.engine->beginRecording();
    rig.feed(std::vector<float>(48000, 0.1f), 1024);
    QVERIFY(!rig.engine->endRecording());
}

// The rebuild stops collecting but keeps the ten packets already recorded, and later audio is not
// added to them. The next beginRecording drops them and starts again.
void TestCapture::recordingKeptAcrossTeardownUntilNextBegin() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.engine->beginRecording();
    rig.feed(std::vector<float>(1024 * 10, 0.1f), 1024); // 10 packets
    rig.engine->setProfile(Profile::listen);
    rig.engine->setProfile(Profile::duplex);
    QVERIFY(!AudioEngineProbe::recording(*rig.engine)); // teardown stopped collecting
    rig.feed(std::vector<float>(1024 * 10, 0.1f), 1024);
    const auto kept = rig.engine->endRecording();
    QVERIFY(kept);
    QCOMPARE(AudioFrame::unpack(kept->data)->packets.size(), qsizetype(10));

    rig.engine->beginRecording();
    rig.feed(std::vector<float>(1024 * 2, 0.1f), 1024);
    const auto fresh = rig.engine->endRecording();
    QVERIFY(fresh);
    QCOMPARE(AudioFrame::unpack(fresh->data)->packets.size(), qsizetype(2));
}

// The probe swaps in a mu-law encoder, which sends codec 2 with the default three packets per
// frame.
void TestCapture::muLawResamplesTo16k() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setProfile(Profile::duplex);
    AudioEngineProbe::useEncoder(*rig.engine, std::make_unique<MuLawEncoder>());
    const auto tone = sine(48000 * 3, 500.0, 0.5);
    rig.feed(tone, 480);

    // 3 s at 16 kHz is 150 packets of 320 bytes, less the resampler's short delay.
    std::vector<float> decoded;
    int packets = 0;
    for (const QByteArray& frame : std::as_const(rig.frames)) {
        const auto unpacked = AudioFrame::unpack(frame);
        QCOMPARE(unpacked->codec, quint8(2));
        QCOMPARE(unpacked->packets.size(), qsizetype(3));
        for (const QByteArray& packet : unpacked->packets) {
            // 320 bytes is one byte per sample for 20 ms at 16 kHz.
            QCOMPARE(packet.size(), qsizetype(320));
            // The decoder returns samples at 48 kHz, which are collected for the level and shape
            // checks.
            const auto pcm = MuLawDecoder().decode(packet);
            decoded.insert(decoded.end(), pcm->begin(), pcm->end());
            ++packets;
        }
    }
    // The allowed range of 144 to 150 packets leaves room for the resampler delay.
    QVERIFY2(packets >= 144 && packets <= 150, qPrintable(QString::number(packets)));
    // Same tone, same level: the decoded 48 kHz signal lines up with a 500 Hz sine.
    const int from = 4800, count = 48000;
    // The RMS of a 0.5 sine is about 0.354.
    QVERIFY(std::abs(rms(decoded.data() + from, count) - 0.5 / std::sqrt(2.0)) < 0.02);
    double best = 0.0;
    // The 96 extra reference samples keep b[k + lag] in range for every lag up to 95.
    const auto reference = sine(from + count + 96, 500.0, 1.0);
    std::vector<float> window(decoded.begin() + from, decoded.begin() + from + count);
    for (int lag = 0; lag < 96; ++lag) // one period of 500 Hz
        best = std::max(best, correlation(window, reference, lag, count));
    QVERIFY2(best > 0.99, qPrintable(QString::number(best)));
}

void TestCapture::voiceProcessorInPath() {
    EngineRig rig;
    rig.processor->setCaptureGain(0.5f);
    rig.engine->setProfile(Profile::duplex);
    // 3172 samples in periods of 300 are ten full periods and one of 172.
    rig.feed(std::vector<float>(1024 * 3 + 100, 0.4f), 300);
    // Every device sample goes through, on the device's periods, before the level is taken
    // on the blocks.
    QCOMPARE(rig.processor->captured(), qint64(1024 * 3 + 100));
    // One level is reported, after three blocks (3072 samples). The gain of 0.5 turns 0.4 into
    // 0.2, and the last 100 samples do not complete a block.
    QCOMPARE(rig.localLevels, QList<float>{0.2f});
}

void TestCapture::renderFeedsEchoCanceller() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.engine->chirp(true);
    std::vector<float> played;
    for (int k = 0; k < 10; ++k) {
        const auto part = rig.device->pullSpeaker(960);
        played.insert(played.end(), part.begin(), part.end());
    }
    // The processor must see exactly what the speaker played, in order.
    QCOMPARE(rig.processor->rendered(), played);
    // An RMS above 0.05 proves the chirp really played, not silence.
    QVERIFY(rms(played) > 0.05);

    // Listen has no microphone, and nothing to cancel.
    rig.engine->setProfile(Profile::listen);
    rig.engine->chirp(true);
    // Clearing first means only what listen plays is counted.
    rig.processor->clearRendered();
    rig.device->pullSpeaker(960);
    QVERIFY(rig.processor->rendered().empty());
}

void TestCapture::seqAndFloorSurviveRebuild() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setSmartGate(true);
    rig.engine->setProfile(Profile::duplex);
    // Quiet blocks at 0.001 with the gate on send nothing and let the floor drop below its
    // starting 0.003.
    rig.feed(std::vector<float>(1024 * 100, 0.001f), 1024); // floor learns
    rig.engine->setSmartGate(false);
    rig.feed(std::vector<float>(1024 * 6, 0.1f), 1024);
    // With the gate off, six loud blocks make two frames with seq 0 and 1.
    QCOMPARE(rig.frames.size(), 2);
    const float floor = AudioEngineProbe::noiseFloor(*rig.engine);
    QVERIFY(floor < 0.0025f);
    rig.engine->setProfile(Profile::listen);
    rig.engine->setProfile(Profile::duplex);
    QCOMPARE(rig.engine->transmitting(), true);
    // The rebuild keeps the transmit flag, the noise floor and the sequence counter.
    QCOMPARE(AudioEngineProbe::noiseFloor(*rig.engine), floor);
    rig.feed(std::vector<float>(1024 * 3, 0.1f), 1024);
    QCOMPARE(rig.frames.size(), 3);
    // The next frame carries seq 2, continuing from before the rebuild.
    QCOMPARE(seqOf(rig.frames[2]), quint16(2));
}

QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
