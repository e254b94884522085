// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TalkRig.h"
#include "core/Localized.h"
#include "protocol/AudioFrame.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

namespace {

// Starts from the fixture's default info and adds one entry; systemPushToTalk builds its rig from
// the result and then expects `r.f.pushToTalkPortal` to be set.
QJsonObject infoWithSystemPushToTalk() {
    QJsonObject info = ModelFixture::defaultInfo();
    info.insert(QStringLiteral("AmarelPTTEnabled"), QStringLiteral("YES"));
    return info;
}

// Packets in each binary frame the relay got.
QList<int> packetsPerFrame(const QList<QByteArray>& frames) {
    // Collects one count per binary frame, in the order the relay got them. A frame that
    // `AudioFrame::unpack` rejects counts as -1 instead of being skipped, so the callers' QCOMPARE
    // against 3 or 5 fails on it rather than passing over it.
    QList<int> counts;
    for (const QByteArray& frame : frames) {
        const auto unpacked = AudioFrame::unpack(frame);
        counts.append(unpacked ? int(unpacked->packets.size()) : -1);
    }
    return counts;
}

} // namespace

// Talk gestures, the audio profile and the capture settings, voice notes recorded while the
// partner is away, and the partner's talk-edge cues.
class TestTalk : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed once for the whole run, so `localized()` and the English toast
    // and button texts compare against loaded strings.
    void initTestCase() { installTranslations(); }

    void pressAndReleaseWithPartner();
    // Each `_data` slot fills a table, and QTest runs the slot of the same name once per row,
    // reading the row with QFETCH or QTEST.
    void pressWhilePartnerAway_data();
    void pressWhilePartnerAway();
    void holdBeyondTheLimitSendsAtThirtySeconds();
    void pressWhileLatchedOnlyUnlatches();
    void latchingNeedsThePartner();
    void partnerLeavingReleasesAndUnlatches_data();
    void partnerLeavingReleasesAndUnlatches();
    void openMicInTogetherMode();
    void switchingToTogetherClearsTalk();
    void switchingToTogetherEndsARecording();
    void captureSettings_data();
    void captureSettings();
    void audioProfile_data();
    void audioProfile();
    void refusedPermission();
    void systemPushToTalk_data();
    void systemPushToTalk();
    void partnerTalkEdgeCues_data();
    void partnerTalkEdgeCues();
    void unpairEndsEveryTalkState_data();
    void unpairEndsEveryTalkState();
    void talkButton_data();
    void talkButton();
    void buttonLive_data();
    void buttonLive();
};

// With the partner present, a press goes out live and a release stops it: one haptic and one cue
// at each edge, frames of three packets, two state messages (mic on, then off), and no voice note.
void TestTalk::pressAndReleaseWithPartner() {
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    QVERIFY(r.settle());
    // The count is taken after settle, so state messages from connecting and the partner's arrival
    // are not among the two compared at the end.
    const qsizetype statesBefore = r.sent(QStringLiteral("state")).size();
    // Both queues are drained here so the compares after the press see only what the press itself
    // produced.
    r.takeHaptics();
    r.takeCues();

    r.model().talk().pttPress();
    QCOMPARE(r.takeHaptics(), QStringList{"pttStart"});
    QCOMPARE(r.takeCues(), QStringList{"up"});
    QVERIFY(r.model().talk().pttDown());
    QVERIFY(r.model().talk().transmitting());
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(r.f.audio->transmitting());
    // The walkie packs three packets per frame; the together mode packs five (see
    // openMicInTogetherMode).
    QCOMPARE(r.f.audio->packetsPerFrame(), 3);

    // Live frames of three packets go out while the button is held.
    r.speak(0.3);
    // QTRY_VERIFY keeps the event loop running until enough frames arrive. At three 20 ms packets
    // per frame, 0.3 s of speech makes 5 frames, so waiting for 4 leaves one frame of slack.
    QTRY_VERIFY(r.relay.binaries.size() >= 4);
    for (int packets : packetsPerFrame(r.relay.binaries))
        QCOMPARE(packets, 3);

    r.model().talk().pttRelease();
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList{"down"});
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(!r.f.audio->transmitting());

    // The sent list is read only after settle, so the release's state message is counted along
    // with the press's.
    QVERIFY(r.settle());
    const QList<Msg> states = r.sent(QStringLiteral("state")).mid(statesBefore);
    QCOMPARE(states.size(), 2);
    QCOMPARE(states.at(0).mic, std::optional<bool>(true));
    QCOMPARE(states.at(1).mic, std::optional<bool>(false));
    // With the partner there, the press is live talk, so no voice message goes out and no note is
    // stored.
    QVERIFY(r.sent(QStringLiteral("voice")).isEmpty());
    QVERIFY(r.model().notes().all().isEmpty());
}

void TestTalk::pressWhilePartnerAway_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("kept");
    QTest::newRow("2 s note") << 2.0 << true;
    QTest::newRow("0.3 s dropped") << 0.3 << false;
    QTest::newRow("nothing recorded") << 0.0 << false;
}

// Without the partner, a press records a voice note instead of transmitting. The haptics still
// mark both edges, but no cue is played. A kept note is stored as one's own and sent as a single
// voice message; a dropped one leaves no trace.
void TestTalk::pressWhilePartnerAway() {
    QFETCH(double, seconds);
    QFETCH(bool, kept);
    TalkRig r;
    QVERIFY(r.start());
    r.takeHaptics();

    r.model().talk().pttPress();
    QCOMPARE(r.takeHaptics(), QStringList{"pttStart"});
    QCOMPARE(r.takeCues(), QStringList());
    QVERIFY(r.model().talk().recordingNote());
    QVERIFY(AudioEngineProbe::recording(*r.f.audio));
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(!r.f.audio->transmitting());

    r.speak(seconds);
    // The clock moves on by as much as was spoken before the release, and the note's timestamp is
    // compared with the clock's time after that.
    r.f.clock.advanceSeconds(seconds);
    r.model().talk().pttRelease();
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList());
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(!AudioEngineProbe::recording(*r.f.audio));
    QVERIFY(r.settle());
    // Nothing goes out as a live frame. The recording leaves only as the voice message checked
    // below.
    QVERIFY(r.relay.binaries.isEmpty());

    const QList<Msg> voices = r.sent(QStringLiteral("voice"));
    // A dropped press ends here: no voice message was sent and no note was stored.
    if (!kept) {
        QVERIFY(voices.isEmpty());
        QVERIFY(r.model().notes().all().isEmpty());
        return;
    }
    QCOMPARE(r.model().notes().all().size(), 1);
    const Note note = r.model().notes().all().first();
    QVERIFY(note.fromMe);
    // One's own note starts in the sending status.
    QCOMPARE(note.status, Note::Status::sending);
    QVERIFY(!note.text);
    QVERIFY(note.voice && !note.voice->isEmpty());
    QVERIFY(note.seconds && std::abs(*note.seconds - seconds) < 0.1);
    QCOMPARE(note.ts, r.f.clock.now());
    // The id must parse as a UUID and be all upper-case, as the toUpper compare shows.
    QVERIFY(!QUuid::fromString(note.id).isNull());
    QCOMPARE(note.id, note.id.toUpper());

    QCOMPARE(voices.size(), 1);
    const Msg& voice = voices.first();
    QCOMPARE(voice.id, std::optional<QString>(note.id));
    QCOMPARE(voice.store, std::optional<bool>(true));
    // The message carries the note's duration, compared with a tolerance of 1e-6.
    QVERIFY(voice.dur && std::abs(*voice.dur - *note.seconds) < 1e-6);
    // The payload is the note's voice bytes in base64, carried as a Latin-1 string.
    QCOMPARE(voice.data, std::optional<QString>(QString::fromLatin1(note.voice->toBase64())));
    // The recording is one frame that names its own codec.
    const auto frame = AudioFrame::unpack(*note.voice);
    QVERIFY(frame);
    // Bytes 2 and 3 of the frame hold its sequence number, and the recording starts at 0.
    QCOMPARE(note.voice->mid(2, 2), QByteArray(2, '\0')); // sequence number 0
    // One 20 ms packet per 0.02 s of note. For the 2 s row, lround(2.0 / 0.02) gives 100 packets.
    QCOMPARE(int(frame->packets.size()), int(std::lround(*note.seconds / 0.02)));
}

// A recording still running at 30 s on the fixture clock is ended, stored and sent while the
// button stays held. The later release only ends the talk, and the cancelled limit never makes a
// second note.
void TestTalk::holdBeyondTheLimitSendsAtThirtySeconds() {
    TalkRig r;
    QVERIFY(r.start());
    r.model().talk().pttPress();
    QVERIFY(r.model().talk().recordingNote());
    r.speak(1.0);
    // The limit is measured on the fixture clock. One millisecond short of 30 s the note is still
    // recording, and the next millisecond ends it.
    r.f.clock.advance(Milliseconds(29999));
    QVERIFY(r.model().talk().recordingNote());
    r.f.clock.advance(Milliseconds(1));
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(r.model().talk().pttDown());
    QCOMPARE(r.model().notes().all().size(), 1);
    QVERIFY(r.settle());
    QCOMPARE(r.sent(QStringLiteral("voice")).size(), 1);
    r.takeHaptics();
    r.takeCues();

    // The button is still held: its release only ends the talk.
    r.model().talk().pttRelease();
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList{"down"});
    QVERIFY(r.settle());
    QCOMPARE(r.sent(QStringLiteral("voice")).size(), 1);
    QCOMPARE(r.model().notes().all().size(), 1);

    // The limit does not fire again for a note that is already over.
    r.f.clock.advance(Milliseconds(31000));
    QCOMPARE(r.model().notes().all().size(), 1);
}

// A latch gives the same start haptic and up cue as a press. A press while latched only unlatches,
// with the end haptic and down cue, and starts no hold. Its release therefore produces nothing.
void TestTalk::pressWhileLatchedOnlyUnlatches() {
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    r.takeHaptics();
    r.takeCues();

    r.model().talk().toggleLock();
    QVERIFY(r.model().talk().locked());
    QVERIFY(r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList{"pttStart"});
    QCOMPARE(r.takeCues(), QStringList{"up"});

    r.model().talk().pttPress();
    QVERIFY(!r.model().talk().locked());
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList{"down"});

    // The release of that press finds nothing held.
    r.model().talk().pttRelease();
    QCOMPARE(r.takeHaptics(), QStringList());
    QCOMPARE(r.takeCues(), QStringList());
}

// Latching is refused while the partner is away: the notConnected toast shows, and no haptic or
// cue plays.
void TestTalk::latchingNeedsThePartner() {
    TalkRig r;
    QVERIFY(r.start());
    r.takeHaptics();
    r.model().talk().toggleLock();
    QVERIFY(!r.model().talk().locked());
    QCOMPARE(r.model().toast(), localized("toast.notConnected"));
    QCOMPARE(r.takeHaptics(), QStringList());
    QCOMPARE(r.takeCues(), QStringList());
}

// When the partner leaves, a held press ends with the end haptic and the down cue. A latch ends
// silently.
void TestTalk::partnerLeavingReleasesAndUnlatches_data() {
    QTest::addColumn<bool>("latched");
    QTest::addColumn<QStringList>("haptics");
    QTest::addColumn<QStringList>("cues");
    QTest::newRow("holding") << false << QStringList{"pttEnd"} << QStringList{"down"};
    QTest::newRow("latched") << true << QStringList() << QStringList();
}

void TestTalk::partnerLeavingReleasesAndUnlatches() {
    QFETCH(bool, latched);
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    if (latched)
        r.model().talk().toggleLock();
    else
        r.model().talk().pttPress();
    QVERIFY(r.model().talk().transmitting());
    r.takeHaptics();
    r.takeCues();

    QVERIFY(r.partnerLeaves());
    QVERIFY(r.delivered());
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().locked());
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(!r.f.audio->transmitting());
    QVERIFY(!r.model().talk().recordingNote());
    QTEST(r.takeHaptics(), "haptics");
    QTEST(r.takeCues(), "cues");
    QVERIFY(r.settle());
    // Whichever way the talk was open, the last state sent says the mic is off.
    QCOMPARE(r.sent(QStringLiteral("state")).last().mic, std::optional<bool>(false));
}

// In the together mode the open mic needs no partner. The state says open but not mic until the
// partner arrives, and only then do frames go out, five packets each. Closing it gives the end
// haptic but no cue.
void TestTalk::openMicInTogetherMode() {
    TalkRig r;
    QVERIFY(r.start());
    r.model().talk().setMode(AppMode::Together);
    r.takeHaptics();

    // No reachability check: the microphone opens, nothing goes out yet.
    r.model().talk().toggleOpenMic();
    QVERIFY(r.model().talk().openMic());
    QVERIFY(!r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList{"pttStart"});
    QVERIFY(r.settle());
    QCOMPARE(r.sent(QStringLiteral("state")).last().open, std::optional<bool>(true));
    QCOMPARE(r.sent(QStringLiteral("state")).last().mic, std::optional<bool>(false));

    QVERIFY(r.partnerArrives());
    QVERIFY(r.model().talk().transmitting());
    // Five 20 ms packets make 100 ms frames, so 0.5 s of speech is about 5 frames, enough for the
    // wait for 4 below.
    QCOMPARE(r.f.audio->packetsPerFrame(), 5);
    r.speak(0.5);
    QTRY_VERIFY(r.relay.binaries.size() >= 4);
    for (int packets : packetsPerFrame(r.relay.binaries))
        QCOMPARE(packets, 5);

    r.model().talk().toggleOpenMic();
    QVERIFY(!r.model().talk().openMic());
    QVERIFY(!r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList());
    QVERIFY(r.settle());
    QCOMPARE(r.sent(QStringLiteral("state")).last().open, std::optional<bool>(false));
}

// Latch, unlatch by a press, then latch again: the switch to the together mode has to clear a
// latch set after an earlier unlatch. It does so with no haptic or cue, and it sends a state
// naming the new mode with the mic off.
void TestTalk::switchingToTogetherClearsTalk() {
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    r.model().talk().toggleLock();
    // The press ends the latch, as pressWhileLatchedOnlyUnlatches shows.
    r.model().talk().pttPress(); // unlatches
    r.model().talk().toggleLock();
    QVERIFY(r.model().talk().locked());
    r.takeHaptics();
    r.takeCues();
    QVERIFY(r.settle());
    const qsizetype statesBefore = r.sent(QStringLiteral("state")).size();

    r.model().talk().setMode(AppMode::Together);
    QVERIFY(!r.model().talk().locked());
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList());
    QCOMPARE(r.takeCues(), QStringList());
    QCOMPARE(r.f.audio->packetsPerFrame(), 5);
    QVERIFY(r.settle());
    const QList<Msg> states = r.sent(QStringLiteral("state")).mid(statesBefore);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().mode, std::optional<QString>(QStringLiteral("together")));
    QCOMPARE(states.last().mic, std::optional<bool>(false));
}

// Changing mode while a note records finishes that note, stores it and sends it once. The 30 s
// limit ends with it, so no second note appears later.
void TestTalk::switchingToTogetherEndsARecording() {
    TalkRig r;
    QVERIFY(r.start());
    r.model().talk().pttPress();
    QVERIFY(r.model().talk().recordingNote());
    r.speak(1.0);
    r.model().talk().setMode(AppMode::Together);
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(!r.model().talk().pttDown());
    QCOMPARE(r.model().notes().all().size(), 1);
    QVERIFY(r.settle());
    QCOMPARE(r.sent(QStringLiteral("voice")).size(), 1);
    // Its limit was cancelled with it.
    r.f.clock.advance(Milliseconds(31000));
    QCOMPARE(r.model().notes().all().size(), 1);
}

// In these rows the packet count follows the mode alone: 5 for together, 3 for walkie. The gate is
// on only in the together mode with smart saving on and a mic mode other than wideSpectrum.
void TestTalk::captureSettings_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QString>("micMode");
    QTest::addColumn<bool>("gate");
    QTest::addColumn<int>("packets");
    QTest::newRow("together, wide spectrum") << "together" << true << "wideSpectrum" << false << 5;
    QTest::newRow("together, voice isolation")
        << "together" << true << "voiceIsolation" << true << 5;
    QTest::newRow("together, standard") << "together" << true << "standard" << true << 5;
    QTest::newRow("together, saving off") << "together" << false << "voiceIsolation" << false << 5;
    QTest::newRow("walkie") << "walkie" << true << "voiceIsolation" << false << 3;
}

// The preferences are stored before `make`, so the model starts in the row's mode and mic mode.
void TestTalk::captureSettings() {
    QFETCH(QString, mode);
    QFETCH(bool, smart);
    QFETCH(QString, micMode);
    ModelFixture f;
    f.setStoredPreferences({{"mode", mode}, {"micMode", micMode}});
    AppModel& model = f.make();
    // From either earlier value: every call hands every setting over.
    for (bool before : {false, true}) {
        // The engine is set to each opposite value in turn before the call. A call that handed
        // over only the settings that had changed would fail in one of the two passes.
        f.audio->setSmartGate(before);
        f.audio->setPacketsPerFrame(before ? 5 : 3);
        // Transmission is forced on beforehand; the check below shows that the call turns it off
        // again here.
        f.audio->setTransmitting(true);
        model.settings().setSmartSaving(smart);
        QTEST(f.audio->smartGate(), "gate");
        QTEST(f.audio->packetsPerFrame(), "packets");
        QVERIFY(!f.audio->transmitting());
    }
}

// In these rows, with permission the foreground profile is always duplex. In the background it is
// duplex when a latch or open mic is set, listen when background listening is on, and off
// otherwise. Without permission both profiles follow the listening setting alone.
void TestTalk::audioProfile_data() {
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("open"); // "lock", "mic" or nothing
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::newRow("walkie, listening") << true << "walkie"
                                       << "" << true << "duplex"
                                       << "listen";
    QTest::newRow("walkie, latched") << true << "walkie"
                                     << "lock" << true << "duplex"
                                     << "duplex";
    QTest::newRow("walkie, not listening") << true << "walkie"
                                           << "" << false << "duplex"
                                           << "off";
    QTest::newRow("together, open") << true << "together"
                                    << "mic" << false << "duplex"
                                    << "duplex";
    QTest::newRow("together, closed") << true << "together"
                                      << "" << true << "duplex"
                                      << "listen";
    QTest::newRow("no permission, listening") << false << "walkie"
                                              << "" << true << "listen"
                                              << "listen";
    QTest::newRow("no permission, not listening") << false << "together"
                                                  << "mic" << false << "off"
                                                  << "off";
}

// The profile is read in the foreground, then in the background, then in the foreground again, so
// leaving and returning must both restore the row's values.
void TestTalk::audioProfile() {
    QFETCH(bool, granted);
    QFETCH(QString, mode);
    QFETCH(QString, open);
    QFETCH(bool, listening);
    TalkRig r;
    QVERIFY(r.start(granted));
    QVERIFY(r.partnerArrives());
    r.model().settings().setBackgroundListening(listening);
    r.model().talk().setMode(appModeFromRaw(mode));
    // "lock" is the walkie latch and "mic" the together mode's open mic; an empty string leaves
    // the microphone closed.
    if (open == QLatin1String("lock"))
        r.model().talk().toggleLock();
    else if (open == QLatin1String("mic"))
        r.model().talk().toggleOpenMic();
    QTEST(r.profile(), "foreground");
    r.model().scenePhaseChanged(ScenePhase::background);
    QTEST(r.profile(), "background");
    // Whatever stays open keeps going out in the background.
    QCOMPARE(r.model().talk().transmitting(),
             r.profile() == QLatin1String("duplex") && !open.isEmpty());
    r.model().scenePhaseChanged(ScenePhase::active);
    QTEST(r.profile(), "foreground");
}

// With the microphone refused, the start shows the micDenied toast and only listens. Presses still
// set pttDown and give haptics, but they record nothing while the partner is away and send nothing
// once the partner is there.
void TestTalk::refusedPermission() {
    TalkRig r;
    QVERIFY(r.start(false));
    QCOMPARE(r.model().toast(), localized("toast.micDenied"));
    QCOMPARE(r.profile(), QStringLiteral("listen"));
    r.takeHaptics();

    r.model().talk().pttPress();
    QVERIFY(r.model().talk().pttDown());
    QVERIFY(!r.model().talk().recordingNote());
    QCOMPARE(r.takeHaptics(), QStringList{"pttStart"});
    r.model().talk().pttRelease();
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});

    QVERIFY(r.partnerArrives());
    r.model().talk().pttPress();
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(!r.f.audio->transmitting());
    r.model().talk().pttRelease();
    QVERIFY(r.settle());
    QVERIFY(r.model().notes().all().isEmpty());
    // Every state message sent during the whole run, not just the last, says the mic is off.
    for (const Msg& state : r.sent(QStringLiteral("state")))
        QCOMPARE(state.mic, std::optional<bool>(false));
}

void TestTalk::systemPushToTalk_data() {
    QTest::addColumn<bool>("partner");
    QTest::newRow("partner away") << false;
    QTest::newRow("partner there") << true;
}

// With a system push-to-talk portal, a press only asks the system. pttDown turns on later, when
// the system's begin arrives, with no haptic or cue. It transmits only if the partner is there,
// and it never records a note. A release ends the talk at once, locally.
void TestTalk::systemPushToTalk() {
    QFETCH(bool, partner);
    TalkRig r(infoWithSystemPushToTalk());
    QVERIFY(r.start());
    QVERIFY(r.f.pushToTalkPortal);
    r.f.pushToTalkPortal->answerSession();
    // The portal's session must be answered and both calls must be seen before `bound()` is sent;
    // the status then reaches joined.
    QTRY_VERIFY(r.f.pushToTalkPortal->calls.size() == 2);
    r.f.pushToTalkPortal->bound();
    QTRY_VERIFY(r.model().talk().pttStatus() == PushToTalkBridge::Status::joined());
    if (partner)
        QVERIFY(r.partnerArrives());
    r.takeHaptics();
    r.takeCues();

    // The press only asks the system; its begin sets pttDown.
    r.model().talk().pttPress();
    QVERIFY(!r.model().talk().pttDown());
    // QTRY_VERIFY lets the event loop deliver the system's begin, which is what sets pttDown.
    QTRY_VERIFY(r.model().talk().pttDown());
    // Without the partner this press transmits nothing and, unlike the on-screen press in
    // pressWhilePartnerAway, records nothing either.
    QCOMPARE(r.model().talk().transmitting(), partner);
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(!AudioEngineProbe::recording(*r.f.audio));
    QCOMPARE(r.takeHaptics(), QStringList());
    QCOMPARE(r.takeCues(), QStringList());

    r.model().talk().pttRelease();
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().transmitting());
    QCOMPARE(r.takeHaptics(), QStringList{"pttEnd"});
    QCOMPARE(r.takeCues(), QStringList{"down"});
    // The system's end that follows finds nothing more to do.
    QVERIFY(r.settle());
    QVERIFY(!r.model().talk().pttDown());
    QCOMPARE(r.takeHaptics(), QStringList());
    QVERIFY(r.model().notes().all().isEmpty());
    QVERIFY(r.sent(QStringLiteral("voice")).isEmpty());
}

// A partner starting to talk on the walkie gives the partnerStart haptic and the up cue, and
// stopping gives the down cue. With the speaker off only the haptic stays, and the together mode
// gives neither.
void TestTalk::partnerTalkEdgeCues_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<QStringList>("startHaptics");
    QTest::addColumn<QStringList>("startCues");
    QTest::addColumn<QStringList>("stopCues");
    QTest::newRow("walkie") << "walkie" << true << QStringList{"partnerStart"} << QStringList{"up"}
                            << QStringList{"down"};
    QTest::newRow("walkie, partner muted")
        << "walkie" << false << QStringList{"partnerStart"} << QStringList() << QStringList();
    QTest::newRow("together") << "together" << true << QStringList() << QStringList()
                              << QStringList();
}

void TestTalk::partnerTalkEdgeCues() {
    QFETCH(QString, mode);
    QFETCH(bool, speaker);
    TalkRig r;
    QVERIFY(r.start());
    // With permission granted and no partner yet, the profile is already duplex.
    QCOMPARE(r.profile(), QStringLiteral("duplex"));
    r.model().settings().setSpeakerOn(speaker);
    // A first state with the mic off sets the partner's mode, and its effects are drained. The
    // mic:true that follows is then a clean start edge.
    r.send(R"({"t":"state","mic":false,"mode":")" + mode.toUtf8() + R"("})");
    QVERIFY(r.delivered());
    r.takeHaptics();
    r.takeCues();

    r.send(R"({"t":"state","mic":true,"mode":")" + mode.toUtf8() + R"("})");
    QVERIFY(r.delivered());
    QVERIFY(r.model().pairing().partner().talking);
    QTEST(r.takeHaptics(), "startHaptics");
    QTEST(r.takeCues(), "startCues");

    r.send(R"({"t":"state","mic":false,"mode":")" + mode.toUtf8() + R"("})");
    QVERIFY(r.delivered());
    QVERIFY(!r.model().pairing().partner().talking);
    // Stopping never gives a haptic, in any row.
    QCOMPARE(r.takeHaptics(), QStringList());
    QTEST(r.takeCues(), "stopCues");
}

void TestTalk::unpairEndsEveryTalkState_data() {
    QTest::addColumn<QString>("talk");
    QTest::newRow("latched") << "latched";
    QTest::newRow("open mic") << "open mic";
    QTest::newRow("held talk") << "held talk";
    QTest::newRow("recording") << "recording";
}

// Each of the four talk states is set up and then unpaired. Unpairing clears the latch, the open
// mic, the held press and a recording, and it discards the recording without a note. After pairing
// again, the microphone stays closed when the new partner arrives.
void TestTalk::unpairEndsEveryTalkState() {
    QFETCH(QString, talk);
    TalkRig r;
    QVERIFY(r.start());
    // The open mic is set in the together mode before the partner arrives, which works without a
    // partner.
    if (talk == QLatin1String("open mic")) {
        r.model().talk().setMode(AppMode::Together);
        r.model().talk().toggleOpenMic();
    }
    // The recording row keeps the partner away, since a press then records instead of
    // transmitting.
    if (talk != QLatin1String("recording"))
        QVERIFY(r.partnerArrives());
    if (talk == QLatin1String("latched"))
        r.model().talk().toggleLock();
    if (talk == QLatin1String("held talk") || talk == QLatin1String("recording"))
        r.model().talk().pttPress();
    QCOMPARE(r.model().talk().recordingNote(), talk == QLatin1String("recording"));
    if (talk == QLatin1String("recording"))
        r.speak(1.0);
    else
        QVERIFY(r.model().talk().transmitting());

    r.model().pairing().unpair();
    QVERIFY(!r.model().talk().locked());
    QVERIFY(!r.model().talk().openMic());
    QVERIFY(!r.model().talk().pttDown());
    QVERIFY(!r.model().talk().recordingNote());
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(r.model().notes().all().isEmpty()); // the recording was discarded

    // Paired anew, the microphone stays closed when the new partner appears.
    r.model().pairing().pair(QStringLiteral("WXYZ2345"), QStringLiteral("a"));
    r.f.recordPermission.answerAll();
    // The link must reach Waiting before the partner arrives again.
    QVERIFY(r.linkBecomes(LinkState::Waiting));
    QVERIFY(r.partnerArrives());
    QVERIFY(!r.model().talk().transmitting());
    QVERIFY(!r.f.audio->transmitting());
    QVERIFY(r.model().notes().all().isEmpty());
    // Binary frames are counted before speaking. An equal count after settle shows that 0.5 s of
    // speech sent nothing.
    const qsizetype binaries = r.relay.binaries.size();
    r.speak(0.5);
    QVERIFY(r.settle());
    QCOMPARE(r.relay.binaries.size(), binaries);
}

// The talk button's words and look: a recording beats the latch and live talk, the latch
// beats live talk in the words (the look stays live while latched and talking).
void TestTalk::talkButton_data() {
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Talk::ButtonLook>("look");
    QTest::newRow("resting") << false << false << false << u"Hold to talk"_qs
                             << Talk::ButtonLook::Resting;
    QTest::newRow("live") << false << false << true << u"Talking…"_qs << Talk::ButtonLook::Live;
    QTest::newRow("locked") << false << true << false << u"Tap to unlock"_qs
                            << Talk::ButtonLook::Resting;
    QTest::newRow("locked and live")
        << false << true << true << u"Tap to unlock"_qs << Talk::ButtonLook::Live;
    QTest::newRow("recording") << true << false << false << u"Recording a note…"_qs
                               << Talk::ButtonLook::Recording;
    QTest::newRow("recording beats locked and live")
        << true << true << true << u"Recording a note…"_qs << Talk::ButtonLook::Recording;
}

// The label and look are computed by static functions, with no model. The look takes only
// recording and live, which is why the latch never changes it.
void TestTalk::talkButton() {
    QFETCH(bool, recording);
    QFETCH(bool, locked);
    QFETCH(bool, live);
    QTEST(Talk::buttonLabel(recording, locked, live), "label");
    QTEST(Talk::buttonLook(recording, live), "look");
}

// The talk button looks live only while own voice goes out on the walkie: not while a press
// records a note, not for the together mode's open line, and never on the way between modes.
void TestTalk::buttonLive_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("gesture"); // "hold", "lock", "mic" or ""
    QTest::addColumn<bool>("partner");
    // Transmission is checked apart from the live look: the together row with the open line
    // transmits yet does not look live.
    QTest::addColumn<bool>("transmitting");
    QTest::addColumn<bool>("live");
    QTest::newRow("walkie, held") << "walkie"
                                  << "hold" << true << true << true;
    QTest::newRow("walkie, latched") << "walkie"
                                     << "lock" << true << true << true;
    QTest::newRow("walkie, held while the partner is away") << "walkie"
                                                            << "hold" << false << false << false;
    QTest::newRow("walkie, resting") << "walkie"
                                     << "" << true << false << false;
    QTest::newRow("together, open line") << "together"
                                         << "mic" << true << true << false;
    QTest::newRow("together, closed line") << "together"
                                           << "" << true << false << false;
}

// Counts buttonLiveChanged emissions. A live row expects one change from the gesture and exactly
// one more from the mode switch. A row that is not live expects none at all, so a live look shown
// only during the switch would be caught.
void TestTalk::buttonLive() {
    QFETCH(QString, mode);
    QFETCH(QString, gesture);
    QFETCH(bool, partner);
    QFETCH(bool, live);
    TalkRig r;
    QVERIFY(r.start());
    if (partner)
        QVERIFY(r.partnerArrives());
    Talk& talk = r.model().talk();
    talk.setMode(appModeFromRaw(mode));
    // The spy is made after setMode, so the mode set up front is not counted.
    QSignalSpy changed(&talk, &Talk::buttonLiveChanged);
    if (gesture == QLatin1String("hold"))
        talk.pttPress();
    else if (gesture == QLatin1String("lock"))
        talk.toggleLock();
    else if (gesture == QLatin1String("mic"))
        talk.toggleOpenMic();
    QTEST(talk.transmitting(), "transmitting");
    QCOMPARE(talk.buttonLive(), live);
    // The value is also read through the Qt property system, which must agree with the getter.
    QCOMPARE(talk.property("buttonLive").toBool(), live);
    QCOMPARE(changed.count(), live ? 1 : 0);

    // Switching to the other mode ends the live look, once, and never shows it in passing.
    talk.setMode(talk.mode() == AppMode::Walkie ? AppMode::Together : AppMode::Walkie);
    QVERIFY(!talk.buttonLive());
    QCOMPARE(changed.count(), live ? 2 : 0);
}

// Generates a main that runs every private slot of TestTalk under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTalk)
#include "tst_talk.moc"
