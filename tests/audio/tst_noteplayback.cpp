// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Voice notes played from the notes screen: faster without a change of pitch, their progress,
// and a stop that silences them from the next rendered block.
#include "audio/MuLawCodec.h"
#include "audio/TempoChange.h"
#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QTest>

using namespace amarel;
using namespace amarel::testsignals;
using Profile = AudioEngine::Profile;

namespace {

// The frequency between 200 and 1000 Hz (in 2 Hz steps) with the most energy (Goertzel).
double dominantFrequency(const std::vector<float>& x, int rate = 48000) {
    double best = 0.0;
    double bestPower = -1.0;
    for (double f = 200.0; f <= 1000.0; f += 2.0) {
        const double w = 2.0 * std::cos(2.0 * std::numbers::pi * f / rate);
        double s1 = 0.0;
        double s2 = 0.0;
        for (float v : x) {
            const double s0 = v + w * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// A mu-law note (16 kHz packets of 320 samples) of a tone lasting `seconds`.
QByteArray toneNote(double frequency, double seconds) {
    const std::vector<float> pcm = sine(int(16000 * seconds), frequency, 0.5, 16000);
    MuLawEncoder encoder;
    QList<QByteArray> packets;
    for (size_t at = 0; at + MuLawEncoder::blockSamples <= pcm.size();
         at += MuLawEncoder::blockSamples)
        packets.append(*encoder.encode(pcm.data() + at));
    return AudioFrame::pack(2, 0, packets);
}

} // namespace

class TestNotePlayback : public QObject {
    Q_OBJECT

private slots:
    void tempoKeepsPitch_data();
    void tempoKeepsPitch();
    void trackedNotePlaysFasterToTheEnd();
    void stopSilencesAtOnce();
    void newNoteReplacesThePlayingOne();
    void refusedWithoutGraph();
};

void TestNotePlayback::tempoKeepsPitch_data() {
    QTest::addColumn<double>("tempo");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void TestNotePlayback::tempoKeepsPitch() {
    QFETCH(double, tempo);
    const std::vector<float> tone = sine(48000 * 2, 440.0, 0.5);
    const std::vector<float> out = changeTempo(tone, 48000, tempo);
    QVERIFY(std::abs(double(out.size()) - 96000.0 / tempo) <= 96000.0 / tempo * 0.01);
    // The middle, away from the stretcher's start and tail.
    const std::vector<float> middle(out.begin() + out.size() / 4, out.end() - out.size() / 4);
    const double f = dominantFrequency(middle);
    QVERIFY2(std::abs(f - 440.0) <= 440.0 * 0.03, qPrintable(QString::number(f)));
    QVERIFY(rms(middle) > 0.2);
}

void TestNotePlayback::trackedNotePlaysFasterToTheEnd() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    QVERIFY(rig.engine->playTrackedNote(toneNote(440.0, 1.0), 2.0));
    QVERIFY(rig.engine->trackedNotePlaying());
    QCOMPARE(rig.engine->trackedNoteProgress(), 0.0);
    // One second of note at twice the speed: half a second of sound.
    const std::vector<float> first = rig.device->pullSpeaker(12000);
    QVERIFY(rms(first) > 0.2);
    QCOMPARE(rig.engine->trackedNoteProgress(), 0.5);
    const double f = dominantFrequency(first);
    QVERIFY2(std::abs(f - 440.0) <= 440.0 * 0.03, qPrintable(QString::number(f)));
    const std::vector<float> rest = rig.device->pullSpeaker(12000);
    QVERIFY(rms(std::vector<float>(rest.begin(), rest.begin() + 11000)) > 0.2);
    QVERIFY(!rig.engine->trackedNotePlaying());
    QCOMPARE(rig.engine->trackedNoteProgress(), 1.0);
    QCOMPARE(rms(rig.device->pullSpeaker(4800)), 0.0);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
}

void TestNotePlayback::stopSilencesAtOnce() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    QVERIFY(rig.engine->playTrackedNote(toneNote(440.0, 2.0), 1.0));
    QVERIFY(rms(rig.device->pullSpeaker(960)) > 0.2);
    rig.engine->stopTrackedNote();
    QVERIFY(!rig.engine->trackedNotePlaying());
    // The very next block is silent, and nothing of the note is still counted as queued.
    QCOMPARE(rms(rig.device->pullSpeaker(960)), 0.0);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    // A cue after it plays as usual.
    rig.engine->chirp(true);
    QVERIFY(rms(rig.device->pullSpeaker(6720)) > 0.05);
}

void TestNotePlayback::newNoteReplacesThePlayingOne() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    QVERIFY(rig.engine->playTrackedNote(toneNote(300.0, 2.0), 1.0));
    rig.device->pullSpeaker(960);
    QVERIFY(rig.engine->playTrackedNote(toneNote(700.0, 1.0), 1.0));
    const std::vector<float> next = rig.device->pullSpeaker(9600);
    QCOMPARE(dominantFrequency(next), 700.0);
    QVERIFY(rig.engine->trackedNotePlaying());
}

void TestNotePlayback::refusedWithoutGraph() {
    EngineRig rig;
    QVERIFY(!rig.engine->playTrackedNote(toneNote(440.0, 1.0), 1.0));
    rig.engine->setProfile(Profile::listen);
    QVERIFY(!rig.engine->playTrackedNote(QByteArray("not a note"), 1.0));
    QVERIFY(!rig.engine->trackedNotePlaying());
    QCOMPARE(rig.engine->trackedNoteProgress(), 0.0);
}

QTEST_GUILESS_MAIN(TestNotePlayback)
#include "tst_noteplayback.moc"
