// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "E2EPair.h"
#include "audio/CodecID.h"
#include "core/Localized.h"

#include <QTest>

using namespace amarel;
using namespace amarel::e2e;

// Together mode: the open line streams frames of five packets, through the voice gate when
// the saving wish and the microphone mode ask for it.
class TestE2ETogether : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openLineStreamsThroughTheGate_data();
    void openLineStreamsThroughTheGate();

private:
    RelayProcess m_relay;
};

void TestE2ETogether::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2ETogether::openLineStreamsThroughTheGate_data() {
    QTest::addColumn<MicMode>("micMode");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("gated");
    QTest::newRow("voice isolation, saving: gated") << MicMode::VoiceIsolation << true << true;
    QTest::newRow("standard, saving: gated") << MicMode::Standard << true << true;
    QTest::newRow("wide spectrum, saving: open") << MicMode::WideSpectrum << true << false;
    QTest::newRow("voice isolation, no saving: open") << MicMode::VoiceIsolation << false << false;
}

void TestE2ETogether::openLineStreamsThroughTheGate() {
    QFETCH(MicMode, micMode);
    QFETCH(bool, saving);
    QFETCH(bool, gated);
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    p.a.model->talk().setMode(AppMode::Together);
    p.b.model->talk().setMode(AppMode::Together);
    p.a.model->microphone().select(micMode);
    p.a.model->settings().setSmartSaving(saving);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().partner().mode, AppMode::Together, 10000);
    const qsizetype hapticsB = p.b.hapticsPlayed().size();

    p.a.model->talk().toggleOpenMic();
    QVERIFY(p.a.model->talk().openMic());
    QVERIFY(p.a.model->talk().transmitting());
    QCOMPARE(p.a.audio->smartGate(), gated);
    QCOMPARE(p.a.audio->packetsPerFrame(), 5);

    // A second of speech, then silence, then speech again.
    p.a.say(testsignals::speechLike(48000));
    QVERIFY(p.run(Milliseconds(1000)));
    QVERIFY(p.b.model->pairing().partner().openMic);
    const qsizetype afterSpeech = p.b.tap->frames.size();
    QVERIFY2(afterSpeech >= 8, QByteArray::number(afterSpeech).constData());
    p.a.say({});
    QVERIFY(p.run(Milliseconds(1700)));
    const qsizetype afterHang = p.b.tap->frames.size();
    QVERIFY(p.run(Milliseconds(1300)));
    const qsizetype afterSilence = p.b.tap->frames.size();
    p.a.say(testsignals::speechLike(24000));
    QVERIFY(p.run(Milliseconds(500)));
    const qsizetype afterSecondSpeech = p.b.tap->frames.size();

    // Up to 1.5 s of silence still goes out (the gate's hang time); after that, only with the
    // gate off. Speech opens the gate again at once.
    QVERIFY2(afterHang - afterSpeech >= 13,
             QByteArray::number(afterHang - afterSpeech).constData());
    if (gated)
        QCOMPARE(afterSilence, afterHang);
    else
        QVERIFY(afterSilence - afterHang >= 12);
    QVERIFY2(afterSecondSpeech - afterSilence >= 4,
             QByteArray::number(afterSecondSpeech - afterSilence).constData());

    for (const QByteArray& frame : p.b.tap->frames) {
        const auto unpacked = AudioFrame::unpack(frame);
        QVERIFY(unpacked);
        QCOMPARE(unpacked->codec, rawValue(CodecID::opus));
        QCOMPARE(unpacked->packets.size(), 5);
    }
    // An open line plays no talk cues or haptics on the partner.
    QCOMPARE(p.b.hapticsPlayed().mid(hapticsB), QStringList{});
    QCOMPARE(sound::cueAt(p.b.heard, sound::firstSound(p.b.heard)), QStringLiteral("none"));
}

QTEST_GUILESS_MAIN(TestE2ETogether)
#include "tst_e2etogether.moc"
