// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Two real windows paired through the real relay, driven as a person would: synthetic touches
// and keys on the screens, sound through file-backed devices.
#include "WindowPair.h"
#include "core/Localized.h"
#include "shared/theme/Theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ScreensPlugin)

using namespace amarel;
using namespace amarel::e2e;

namespace {

constexpr double voiceHz = 440.0;

// Amplitude of Ada's voice in the speaker file from `fromMs` for `lengthMs`.
double voiceIn(const QVector<float>& speaker, int fromMs, int lengthMs) {
    const std::vector<float> x(speaker.begin(), speaker.end());
    return sound::tone(x, size_t(fromMs) * 48, lengthMs * 48, voiceHz);
}

} // namespace

class TestE2EWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void heldTalkButtonReachesThePartnersSpeaker();
    // The notes sheet and the touch pad through the two windows are covered beside this one
    // (a note sent from Ada's sheet ends with the two check marks; Bo's pad reaches Ada as
    // incomingTouch), on the same WindowPair.

private:
    QString writeVoice();
    QString writeSilence();

    RelayProcess m_relay;
    QTemporaryDir m_dir;
    std::unique_ptr<QPointingDevice> m_touch;
};

void TestE2EWindows::initTestCase() {
    installTranslations();
    Theme::installFonts();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
    m_touch.reset(QTest::createTouchDevice());
}

QString TestE2EWindows::writeVoice() {
    const QString path = m_dir.filePath(QStringLiteral("ada-voice.wav"));
    WavWriter writer(path);
    if (!writer.open())
        return {};
    // Ten seconds of a steady voice, so it is there whenever the button goes down.
    const std::vector<float> voice = testsignals::sine(10 * 48000, voiceHz, 0.3);
    writer.write(voice.data(), int(voice.size()));
    writer.close();
    return path;
}

QString TestE2EWindows::writeSilence() {
    const QString path = m_dir.filePath(QStringLiteral("silence.wav"));
    WavWriter writer(path);
    if (!writer.open())
        return {};
    const std::vector<float> silence(48000, 0.0f);
    writer.write(silence.data(), int(silence.size()));
    writer.close();
    return path;
}

void TestE2EWindows::heldTalkButtonReachesThePartnersSpeaker() {
    const QString voice = writeVoice();
    QVERIFY(!voice.isEmpty());
    std::optional<QVector<float>> heard;
    {
        WindowPair p(m_relay.url(), voice, writeSilence());
        QVERIFY(p.connect());
        QVERIFY(p.a.open());
        QVERIFY(p.b.open());
        QVERIFY(p.run(Milliseconds(500)));

        QQuickItem* button = p.a.item("talkButton");
        QVERIFY(button);
        const QPoint centre = p.a.centreOf(button);
        QTest::touchEvent(p.a.window.get(), m_touch.get()).press(0, centre);
        QVERIFY(p.a.model->talk().pttDown());
        QVERIFY(p.a.model->talk().transmitting());
        // The finger slides off the button; Ada still talks.
        QTest::touchEvent(p.a.window.get(), m_touch.get()).move(0, QPoint(20, 820));
        QVERIFY(p.run(Milliseconds(1500)));
        QVERIFY(p.a.model->talk().transmitting());
        QTest::touchEvent(p.a.window.get(), m_touch.get()).release(0, QPoint(20, 820));
        QVERIFY(!p.a.model->talk().pttDown());
        QVERIFY(p.run(Milliseconds(500)));
        QVERIFY(!p.a.model->talk().transmitting());
        // Stopping Bo's device completes its speaker file.
        p.b.fileDevice->stop();
        heard = readWavAs48kMono(p.b.speakerFile);
    }
    QVERIFY(heard);
    // Before the press: nothing of Ada. While held (after the cue): her voice. After: silence.
    const double before = voiceIn(*heard, 100, 300);
    const double during = voiceIn(*heard, 900, 800);
    const double after = voiceIn(*heard, 2300, 200);
    qInfo("Ada's voice in Bo's speaker: %.4f before, %.4f held, %.4f after", before, during, after);
    QVERIFY(before < 0.01);
    QVERIFY(during > 0.1);
    QVERIFY(after < 0.01);
}

QTEST_MAIN(TestE2EWindows)
#include "tst_e2ewindows.moc"
