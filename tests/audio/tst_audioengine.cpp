// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QTest>

using namespace amarel;
using Profile = AudioEngine::Profile;

Q_DECLARE_METATYPE(Profile)
Q_DECLARE_METATYPE(MicMode)

namespace {
// fire() matches these strings exactly, and notifications_data builds one row per name for each
// profile.
const char* eventNames[] = {"interruptionEnded", "mediaServicesReset", "configurationChange",
                            "routeChange"};

// Any string other than the first three names fires a route change.
void fire(VirtualAudioDevice& device, const QString& event) {
    if (event == "interruptionEnded")
        device.fireInterruptionEnded();
    else if (event == "mediaServicesReset")
        device.fireMediaServicesReset();
    else if (event == "configurationChange")
        device.fireConfigurationChange();
    else
        device.fireRouteChange();
}
} // namespace

class TestAudioEngine : public QObject {
    Q_OBJECT
private slots:
    void initialState();
    void profileTransitions_data();
    void profileTransitions();
    void stoppedGraphIsRebuilt();
    void failureLogsAndEndsOff_data();
    void failureLogsAndEndsOff();
    void notifications_data();
    void notifications();
    void restartStartsFresh();
    void voiceProcessingSwitches_data();
    void voiceProcessingSwitches();
    void routeChangeReappliesSwitches();
    void switchesOnlyStoredOutsideDuplex();
    void bitRateTakesEffectAtNextBuild();
    void worksWithoutProcessor();
    void micModeStrings();
};

// Checks the defaults of a rig that has made no calls at all, with the device not yet started.
void TestAudioEngine::initialState() {
    EngineRig rig;
    AudioEngine& e = *rig.engine;
    QCOMPARE(e.profile(), Profile::off);
    QCOMPARE(e.micMode(), MicMode::WideSpectrum);
    QCOMPARE(e.rawWithHeadphones(), true);
    QCOMPARE(e.bitRate(), 24000);
    QCOMPARE(e.transmitting(), false);
    QCOMPARE(e.smartGate(), false);
    QCOMPARE(e.packetsPerFrame(), 3);
    QCOMPARE(AudioEngineProbe::seq(e), quint16(0));
    QCOMPARE(AudioEngineProbe::noiseFloor(e), 0.003f);
    QCOMPARE(AudioEngineProbe::queuedFrames(e), 0);
    QVERIFY(AudioEngineProbe::prebuffering(e));
    QVERIFY(!rig.device->isRunning());
}

// `before` is a sequence of profiles applied first. Asking for the current profile again counts
// neither a state change nor a start, and going to off counts a change but no start.
void TestAudioEngine::profileTransitions_data() {
    QTest::addColumn<QList<Profile>>("before");
    QTest::addColumn<Profile>("next");
    QTest::addColumn<int>("stateChanges"); // by `next` alone
    QTest::addColumn<int>("starts");       // by `next` alone
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("input");

    QTest::newRow("off while off") << QList<Profile>{} << Profile::off << 0 << 0 << false << false;
    QTest::newRow("off to listen")
        << QList<Profile>{} << Profile::listen << 1 << 1 << true << false;
    QTest::newRow("off to duplex") << QList<Profile>{} << Profile::duplex << 1 << 1 << true << true;
    QTest::newRow("listen twice") << QList<Profile>{Profile::listen} << Profile::listen << 0 << 0
                                  << true << false;
    QTest::newRow("duplex twice") << QList<Profile>{Profile::duplex} << Profile::duplex << 0 << 0
                                  << true << true;
    QTest::newRow("listen to duplex")
        << QList<Profile>{Profile::listen} << Profile::duplex << 1 << 1 << true << true;
    QTest::newRow("duplex to listen")
        << QList<Profile>{Profile::duplex} << Profile::listen << 1 << 1 << true << false;
    QTest::newRow("listen to off")
        << QList<Profile>{Profile::listen} << Profile::off << 1 << 0 << false << false;
    QTest::newRow("duplex to off")
        << QList<Profile>{Profile::duplex} << Profile::off << 1 << 0 << false << false;
}

void TestAudioEngine::profileTransitions() {
    QFETCH(QList<Profile>, before);
    QFETCH(Profile, next);
    QFETCH(int, stateChanges);
    QFETCH(int, starts);
    QFETCH(bool, running);
    QFETCH(bool, input);

    EngineRig rig;
    for (Profile p : before)
        rig.engine->setProfile(p);
    // Counts are taken after `before` is applied, so only the effect of `next` is compared.
    const int changesBefore = rig.stateChanges;
    const int startsBefore = rig.device->startCount();
    rig.engine->setProfile(next);
    QCOMPARE(rig.engine->profile(), next);
    QCOMPARE(rig.stateChanges - changesBefore, stateChanges);
    QCOMPARE(rig.device->startCount() - startsBefore, starts);
    QCOMPARE(rig.device->isRunning(), running);
    QCOMPARE(rig.device->inputRunning(), input);
    // An encoder exists exactly while the microphone runs.
    QCOMPARE(AudioEngineProbe::encoderCodec(*rig.engine).has_value(), input);
    if (input)
        QCOMPARE(*AudioEngineProbe::encoderCodec(*rig.engine), CodecID::opus);
}

// After the device stops without being asked, a request for the same profile is not a no-op,
// unlike "listen twice". It starts the device a second time and counts a second state change.
void TestAudioEngine::stoppedGraphIsRebuilt() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    rig.device->stopUnexpectedly();
    rig.engine->setProfile(Profile::listen);
    QCOMPARE(rig.device->startCount(), 2);
    QCOMPARE(rig.stateChanges, 2);
    QVERIFY(rig.device->isRunning());
    QCOMPARE(rig.engine->profile(), Profile::listen);
}

// A null startError means no start error is injected. The duplex rows fail only because the
// microphone is unavailable.
void TestAudioEngine::failureLogsAndEndsOff_data() {
    QTest::addColumn<Profile>("from");
    QTest::addColumn<Profile>("to");
    QTest::addColumn<bool>("noInput");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("no microphone")
        << Profile::off << Profile::duplex << true << QString()
        << QByteArray("[audio] failed to start duplex: No microphone input available\n");
    QTest::newRow("no microphone, from listen")
        << Profile::listen << Profile::duplex << true << QString()
        << QByteArray("[audio] failed to start duplex: No microphone input available\n");
    QTest::newRow("output refused")
        << Profile::off << Profile::listen << false << QStringLiteral("Connection refused")
        << QByteArray("[audio] failed to start listen: Connection refused\n");
}

void TestAudioEngine::failureLogsAndEndsOff() {
    QFETCH(Profile, from);
    QFETCH(Profile, to);
    QFETCH(bool, noInput);
    QFETCH(QString, startError);
    QFETCH(QByteArray, line);

    EngineRig rig;
    rig.engine->setProfile(from);
    rig.device->setInputAvailable(!noInput);
    if (!startError.isEmpty())
        rig.device->setStartError(startError);
    const int changesBefore = rig.stateChanges;
    QByteArray logged;
    {
        // The capture lives in its own scope, so stderr is back and the temporary file is closed
        // before any check runs.
        StderrCapture capture;
        rig.engine->setProfile(to);
        logged = capture.text();
    }
    // The comparison covers the whole of stderr during setProfile, including the newline, so any
    // other output would fail it.
    QCOMPARE(logged, line);
    QCOMPARE(rig.engine->profile(), Profile::off);
    QCOMPARE(rig.stateChanges - changesBefore, 1);
    QVERIFY(!rig.device->isRunning());
    QVERIFY(!AudioEngineProbe::encoderCodec(*rig.engine));

    // Nothing plays on a failed graph.
    rig.engine->chirp(true);
    // A chirp on the failed graph must leave nothing queued.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);

    // Once the cause is gone the same request works.
    rig.device->setInputAvailable(true);
    // Passing nullopt clears the injected start error.
    rig.device->setStartError(std::nullopt);
    rig.engine->setProfile(to);
    QCOMPARE(rig.engine->profile(), to);
    QVERIFY(rig.device->isRunning());
}

// In every row a route change keeps the graph and counts one state change, even while off. The
// other three events rebuild the graph (one stop and one start) and count one change, but only
// when the profile is not off. Four events over three profiles give twelve rows.
void TestAudioEngine::notifications_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<Profile>("profile");
    QTest::addColumn<bool>("restarts");
    QTest::addColumn<int>("stateChanges");

    for (const char* event : eventNames) {
        const bool route = QByteArray(event) == "routeChange";
        for (Profile p : {Profile::off, Profile::listen, Profile::duplex}) {
            const bool restarts = !route && p != Profile::off;
            const int changes = route ? 1 : (restarts ? 1 : 0);
            QTest::addRow("%s in %s", event, qPrintable(AudioEngine::profileName(p)))
                << QString::fromLatin1(event) << p << restarts << changes;
        }
    }
}

void TestAudioEngine::notifications() {
    QFETCH(QString, event);
    QFETCH(Profile, profile);
    QFETCH(bool, restarts);
    QFETCH(int, stateChanges);

    EngineRig rig;
    rig.engine->setProfile(profile);
    const int starts = rig.device->startCount();
    const int stops = rig.device->stopCount();
    const int changes = rig.stateChanges;
    fire(*rig.device, event);
    // A rebuild shows up as exactly one extra stop and one extra start.
    QCOMPARE(rig.device->startCount() - starts, restarts ? 1 : 0);
    QCOMPARE(rig.device->stopCount() - stops, restarts ? 1 : 0);
    QCOMPARE(rig.stateChanges - changes, stateChanges);
    QCOMPARE(rig.engine->profile(), profile);
    QCOMPARE(rig.device->isRunning(), profile != Profile::off);
}

// A chirp is queued before the stream is lost. After the reset, the processor is reset once more
// and the playback queue, prebuffering state and player buffers are all as they are on a new
// engine.
void TestAudioEngine::restartStartsFresh() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.engine->chirp(true);
    QVERIFY(AudioEngineProbe::queuedFrames(*rig.engine) > 0);
    const int resets = rig.processor->resetCount();
    // The stream was lost and came back: rebuilt with nothing of the old graph.
    rig.device->stopUnexpectedly();
    rig.device->fireMediaServicesReset();
    QCOMPARE(rig.engine->profile(), Profile::duplex);
    QVERIFY(rig.device->inputRunning());
    QCOMPARE(rig.processor->resetCount(), resets + 1);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QVERIFY(AudioEngineProbe::prebuffering(*rig.engine));
    QCOMPARE(AudioEngineProbe::playerBuffers(*rig.engine), 0);
}

// Settings are expected as {bypass, gain, strong}. Bypass is set only in wideSpectrum with both
// raw and headphones. Standard sets gain alone, and voiceIsolation sets gain and strong. Three
// modes over four raw/headphone pairs give twelve rows.
void TestAudioEngine::voiceProcessingSwitches_data() {
    QTest::addColumn<MicMode>("mode");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("headphones");
    QTest::addColumn<bool>("bypass");
    QTest::addColumn<bool>("gain");
    QTest::addColumn<bool>("strong");

    for (bool raw : {false, true}) {
        for (bool headphones : {false, true}) {
            const QByteArray suffix = QByteArray(raw ? " raw" : "") + (headphones ? " phones" : "");
            QTest::newRow(("wideSpectrum" + suffix).constData())
                << MicMode::WideSpectrum << raw << headphones << (raw && headphones) << false
                << false;
            QTest::newRow(("standard" + suffix).constData())
                << MicMode::Standard << raw << headphones << false << true << false;
            QTest::newRow(("voiceIsolation" + suffix).constData())
                << MicMode::VoiceIsolation << raw << headphones << false << true << true;
        }
    }
}

void TestAudioEngine::voiceProcessingSwitches() {
    QFETCH(MicMode, mode);
    QFETCH(bool, raw);
    QFETCH(bool, headphones);
    QFETCH(bool, bypass);
    QFETCH(bool, gain);
    QFETCH(bool, strong);
    const VoiceProcessor::Settings expected{bypass, gain, strong};

    // Set before the build...
    {
        EngineRig rig;
        rig.device->setHeadphones(headphones);
        rig.engine->setMicMode(mode);
        rig.engine->setRawWithHeadphones(raw);
        rig.engine->setProfile(Profile::duplex);
        QCOMPARE(rig.processor->settings(), expected);
    }
    // ...and while duplex runs.
    {
        EngineRig rig;
        rig.device->setHeadphones(headphones);
        // The second rig starts from another mode and the opposite raw flag, so the two setters
        // that follow really change the stored values while duplex runs.
        rig.engine->setMicMode(mode == MicMode::Standard ? MicMode::VoiceIsolation
                                                         : MicMode::Standard);
        rig.engine->setRawWithHeadphones(!raw);
        rig.engine->setProfile(Profile::duplex);
        rig.engine->setMicMode(mode);
        rig.engine->setRawWithHeadphones(raw);
        QCOMPARE(rig.processor->settings(), expected);
    }
}

void TestAudioEngine::routeChangeReappliesSwitches() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    // Without headphones, the default raw flag does not bypass.
    QCOMPARE(rig.processor->settings().bypass, false);
    QVERIFY(!rig.engine->headphonesConnected());

    rig.device->setHeadphones(true);
    rig.device->fireRouteChange();
    // The engine learns the headphone state from the device during the route change.
    QVERIFY(rig.engine->headphonesConnected());
    QCOMPARE(rig.processor->settings().bypass, true);

    rig.engine->setRawWithHeadphones(false);
    QCOMPARE(rig.processor->settings().bypass, false);
    rig.engine->setRawWithHeadphones(true);
    QCOMPARE(rig.processor->settings().bypass, true);

    rig.device->setHeadphones(false);
    const int changes = rig.stateChanges;
    rig.device->fireRouteChange();
    QCOMPARE(rig.processor->settings().bypass, false);
    QCOMPARE(rig.stateChanges, changes + 1);
    // The device was started only once, for the first duplex, so every switch here was applied in
    // place.
    QCOMPARE(rig.device->startCount(), 1); // no rebuild for a route change
}

// In off and listen, changing the mode or raw flag and firing a route change make no settings
// calls; the values are only stored. The end of the loop body restores wideSpectrum and raw so the
// next profile starts from the defaults.
void TestAudioEngine::switchesOnlyStoredOutsideDuplex() {
    EngineRig rig;
    rig.device->setHeadphones(true);
    for (Profile p : {Profile::off, Profile::listen}) {
        rig.engine->setProfile(p);
        const int calls = rig.processor->settingsCount();
        rig.engine->setMicMode(MicMode::VoiceIsolation);
        rig.engine->setRawWithHeadphones(false);
        rig.device->fireRouteChange();
        QCOMPARE(rig.processor->settingsCount(), calls);
        QCOMPARE(rig.engine->micMode(), MicMode::VoiceIsolation);
        rig.engine->setMicMode(MicMode::WideSpectrum);
        rig.engine->setRawWithHeadphones(true);
    }
    rig.engine->setMicMode(MicMode::VoiceIsolation);
    rig.engine->setProfile(Profile::duplex);
    // The stored voiceIsolation is applied when duplex is built. Bypass is false even with
    // headphones and raw, because the mode is not wideSpectrum.
    QCOMPARE(rig.processor->settings(), (VoiceProcessor::Settings{false, true, true}));
}

void TestAudioEngine::bitRateTakesEffectAtNextBuild() {
    EngineRig rig;
    rig.engine->setTransmitting(true);
    rig.engine->setProfile(Profile::duplex);
    // The lambda feeds one second of speech in periods of 1024 and returns the mean encoded packet
    // size over every frame sent.
    auto averagePacket = [&] {
        rig.frames.clear();
        rig.feed(testsignals::speechLike(48000), 1024);
        qsizetype bytes = 0, packets = 0;
        for (const QByteArray& frame : std::as_const(rig.frames)) {
            const auto unpacked = AudioFrame::unpack(frame);
            for (const QByteArray& p : unpacked->packets) {
                bytes += p.size();
                ++packets;
            }
        }
        // When no packets were sent it returns 0 instead of dividing by zero.
        return packets ? bytes / packets : 0;
    };
    const qsizetype at24 = averagePacket();
    // The new bit rate is reported at once, but the running encoder keeps the old one.
    rig.engine->setBitRate(64000);
    QCOMPARE(rig.engine->bitRate(), 64000);
    const qsizetype stillAt24 = averagePacket();
    // Going through listen tears down the encoder, so the next duplex builds one at 64 kbps.
    rig.engine->setProfile(Profile::listen);
    rig.engine->setProfile(Profile::duplex);
    const qsizetype at64 = averagePacket();
    // The two 24 kbps averages must agree within 15 bytes, and at 64 kbps the average must be more
    // than twice as large.
    QVERIFY2(std::abs(stillAt24 - at24) < 15,
             qPrintable(QStringLiteral("%1 %2").arg(at24).arg(stillAt24)));
    QVERIFY2(at64 > at24 * 2, qPrintable(QStringLiteral("%1 %2").arg(at24).arg(at64)));
}

// With no processor, the mode change and route change have nothing to configure and must not fail.
// Capture and playback still work.
void TestAudioEngine::worksWithoutProcessor() {
    EngineRig rig(false);
    rig.engine->setTransmitting(true);
    rig.engine->setProfile(Profile::duplex);
    rig.engine->setMicMode(MicMode::VoiceIsolation);
    rig.device->fireRouteChange();
    rig.feed(std::vector<float>(1024 * 6, 0.1f), 480); // six blocks, six packets
    // With the default three packets per frame, the six packets make two frames.
    QCOMPARE(rig.frames.size(), 2);
    rig.engine->chirp(false);
    // The speaker delivers exactly the number of samples asked for.
    QCOMPARE(rig.device->pullSpeaker(6720).size(), size_t(6720));
}

// Each mode survives the round trip through its raw string. Parsing is case-sensitive
// ("WideSpectrum" is rejected), and an empty string is also rejected.
void TestAudioEngine::micModeStrings() {
    for (MicMode m : {MicMode::WideSpectrum, MicMode::VoiceIsolation, MicMode::Standard})
        QCOMPARE(micModeFromRaw(rawValue(m)), m);
    QCOMPARE(rawValue(MicMode::VoiceIsolation), QStringLiteral("voiceIsolation"));
    QVERIFY(!micModeFromRaw(u"WideSpectrum"));
    QVERIFY(!micModeFromRaw(u""));
}

QTEST_GUILESS_MAIN(TestAudioEngine)
#include "tst_audioengine.moc"
