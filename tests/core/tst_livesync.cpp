// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TalkRig.h"
#include "core/Localized.h"

#include <QTest>

using namespace amarel;

using ContentState = AmarelActivityAttributes::ContentState;
// Registers ContentState with the meta-type system, so that record_data can use it as a column
// type and QFETCH and QTRY_COMPARE can handle whole records.
Q_DECLARE_METATYPE(amarel::AmarelActivityAttributes::ContentState)

namespace {

// Builds an expected record field by field, in argument order, so that tests compare whole
// records. For example, activityRecord(true, false, false, false, true, "voiceIsolation", "", -1)
// reads as: partner online, nobody talking, not together, speaker on, my mode voiceIsolation, no
// partner mode and no battery.
ContentState activityRecord(bool partnerOnline, bool partnerTalking, bool meTalking, bool together,
                            bool speakerOn, const QString& myMicMode, const QString& partnerMicMode,
                            int partnerBattery) {
    ContentState state;
    state.partnerOnline = partnerOnline;
    state.partnerTalking = partnerTalking;
    state.meTalking = meTalking;
    state.together = together;
    state.speakerOn = speakerOn;
    state.myMicMode = myMicMode;
    state.partnerMicMode = partnerMicMode;
    state.partnerBattery = partnerBattery;
    return state;
}

// What the one live activity shows; a default record while there is none.
ContentState shown(const FakeLiveActivityService& service) {
    const auto live = service.liveActivities();
    // Two or more activities also give the default record, so a duplicate activity makes the
    // comparisons fail instead of passing on the first one.
    return live.size() == 1 ? live.first().content : ContentState{};
}

// Same rule as shown(): the partner name of the single activity, or an empty string when there are
// zero or several.
QString shownName(const FakeLiveActivityService& service) {
    const auto live = service.liveActivities();
    return live.size() == 1 ? live.first().attributes.partnerName : QString();
}

} // namespace

// The live activity kept in step with the model, and the black screen's dimming.
class TestLiveSync : public QObject {
    Q_OBJECT
private slots:
    // Installs the translations before any test runs, so localized() and the model's texts resolve
    // the same way in every test.
    void initTestCase() { installTranslations(); }

    void nothingWhileUnpaired();
    void startsOnlyInTheForegroundWhenConnected();
    void record_data();
    void record();
    void followsTheModel();
    void dismissedActivityReturnsInTheForeground();
    void blackScreen_data();
    void blackScreen();
    void backgroundAndTheBlackScreen_data();
    void backgroundAndTheBlackScreen();
};

// While unpaired, no setting, mode, mic or scene change may reach the service in any form: no
// request, no update and no activity.
void TestLiveSync::nothingWhileUnpaired() {
    ModelFixture f;
    AppModel& model = f.make();
    QVERIFY(!model.pairing().paired());
    model.settings().setSpeakerOn(false);
    model.talk().setMode(AppMode::Together);
    model.talk().toggleOpenMic();
    model.microphone().select(MicMode::Standard);
    model.scenePhaseChanged(ScenePhase::background);
    model.scenePhaseChanged(ScenePhase::active);
    // Lets queued events run, so that a deferred request would have shown up before the checks.
    QTest::qWait(0);
    QCOMPARE(f.liveActivities.requestCount(), 0);
    QVERIFY(f.liveActivities.updates().isEmpty());
    QVERIFY(f.liveActivities.allActivities().isEmpty());
}

// An activity needs both a connection and the active scene. Connected without a partner gives
// none, and neither does a partner arriving while in the background. Only becoming active requests
// one.
void TestLiveSync::startsOnlyInTheForegroundWhenConnected() {
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.settle());
    QCOMPARE(r.f.liveActivities.requestCount(), 0);

    r.model().scenePhaseChanged(ScenePhase::background);
    QVERIFY(r.partnerArrives());
    QVERIFY(r.settle());
    QCOMPARE(r.f.liveActivities.requestCount(), 0);

    r.model().scenePhaseChanged(ScenePhase::active);
    // The request is counted as soon as the scene changes, but the activity list fills later. That
    // is why only the size check retries.
    QCOMPARE(r.f.liveActivities.requestCount(), 1);
    QTRY_COMPARE(r.f.liveActivities.liveActivities().size(), 1);
    QCOMPARE(shownName(r.f.liveActivities), localized("partner.default"));
    QVERIFY(shown(r.f.liveActivities).partnerOnline);
}

// Each row gives the partner's state message, the local speaker setting and the stored mode. In
// every row, myMicMode comes from the stored voiceIsolation preference.
void TestLiveSync::record_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<ContentState>("expected");
    // "mic":true becomes partnerTalking, and battery 80 and micMode pass through unchanged.
    QTest::newRow("partner reports everything")
        << QByteArray(R"({"t":"state","mic":true,"battery":80,"micMode":"standard"})") << true
        << "walkie"
        << activityRecord(true, true, false, false, true, "voiceIsolation", "standard", 80);
    // A bare state message leaves the defaults: partnerTalking false, an empty partner mode and -1
    // for the battery.
    QTest::newRow("partner reports nothing")
        << QByteArray(R"({"t":"state"})") << true << "walkie"
        << activityRecord(true, false, false, false, true, "voiceIsolation", "", -1);
    // A reported battery of 0 stays 0, distinct from the -1 used when no battery is reported. The
    // stored "together" mode sets the together field.
    QTest::newRow("together, partner muted here")
        << QByteArray(R"({"t":"state","battery":0,"micMode":"wideSpectrum"})") << false
        << "together"
        << activityRecord(true, false, false, true, false, "voiceIsolation", "wideSpectrum", 0);
}

void TestLiveSync::record() {
    QFETCH(QByteArray, state);
    QFETCH(bool, speaker);
    QFETCH(QString, mode);
    QFETCH(ContentState, expected);
    TalkRig r;
    r.f.setStoredPreferences({{"micMode", "voiceIsolation"}, {"mode", mode}});
    // The system's mode is never read here: the chosen one is shown.
    QVERIFY(r.start(true, false));
    r.model().settings().setSpeakerOn(speaker);
    QVERIFY(r.partnerArrives());
    r.send(state);
    QVERIFY(r.delivered());
    // No system reading has happened, so myMicMode in the record can only come from the chosen
    // preference.
    QVERIFY(!r.model().microphone().activeMode());
    QTRY_COMPARE(shown(r.f.liveActivities), expected);
}

void TestLiveSync::followsTheModel() {
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    // The system's mode 2 is read as voice isolation, while micIntroShown keeps the first-time
    // hint out of the way.
    r.f.micModes.active = 2;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    // The mode the system applies, not the chosen one.
    QTRY_COMPARE(shown(r.f.liveActivities),
                 activityRecord(true, false, false, false, true, "voiceIsolation", "", -1));

    r.model().talk().pttPress();
    QTRY_VERIFY(shown(r.f.liveActivities).meTalking);
    r.model().talk().pttRelease();
    QTRY_VERIFY(!shown(r.f.liveActivities).meTalking);
    r.model().settings().setSpeakerOn(false);
    QTRY_VERIFY(!shown(r.f.liveActivities).speakerOn);
    r.model().talk().setMode(AppMode::Together);
    QTRY_VERIFY(shown(r.f.liveActivities).together);

    // Every update carried a change: repeated syncs of the same record reach nobody.
    const auto updates = r.f.liveActivities.updates();
    // Each update's second member is the record that was sent. Adjacent records must differ, so an
    // unchanged sync produces no update.
    for (qsizetype k = 1; k < updates.size(); ++k)
        QVERIFY(updates.at(k).second != updates.at(k - 1).second);

    // A new name replaces the activity.
    r.send(R"({"t":"hello","name":"Ada"})");
    QTRY_COMPARE(shownName(r.f.liveActivities), QStringLiteral("Ada"));
    // The second request shows that a name change starts a new activity instead of updating the
    // existing one.
    QCOMPARE(r.f.liveActivities.requestCount(), 2);

    // The partner leaving shows at once.
    QVERIFY(r.partnerLeaves());
    QTRY_VERIFY(!shown(r.f.liveActivities).partnerOnline);
}

// Dismissing the activity must not bring it back while in the background, even after a setting
// changes. Becoming active again requests a new activity, and that activity carries the speaker
// change made meanwhile.
void TestLiveSync::dismissedActivityReturnsInTheForeground() {
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    QTRY_COMPARE(r.f.liveActivities.liveActivities().size(), 1);
    r.f.liveActivities.dismiss(r.f.liveActivities.liveActivities().first().id);

    r.model().scenePhaseChanged(ScenePhase::background);
    r.model().settings().setSpeakerOn(false);
    QVERIFY(r.settle());
    QCOMPARE(r.f.liveActivities.requestCount(), 1);
    QVERIFY(r.f.liveActivities.liveActivities().isEmpty());

    r.model().scenePhaseChanged(ScenePhase::active);
    QCOMPARE(r.f.liveActivities.requestCount(), 2);
    QTRY_COMPARE(r.f.liveActivities.liveActivities().size(), 1);
    QVERIFY(!shown(r.f.liveActivities).speakerOn);
}

void TestLiveSync::blackScreen_data() {
    // Steps: "on", "off", or a brightness the user sets meanwhile.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("restored");
    QTest::newRow("on at 0.8, then off") << QStringList{"on", "off"} << 0.8;
    QTest::newRow("off without ever being on") << QStringList{"off"} << 0.5;
    QTest::newRow("on twice, then off") << QStringList{"on", "on", "off"} << 0.8;
    // The first "off" restores the earlier brightness. The user then sets 0.3, the next "on" saves
    // 0.3, and the last "off" restores it.
    QTest::newRow("brightness changed between two")
        << QStringList{"on", "off", "0.3", "on", "off"} << 0.3;
    QTest::newRow("off twice") << QStringList{"on", "off", "off"} << 0.8;
}

void TestLiveSync::blackScreen() {
    QFETCH(QStringList, steps);
    QFETCH(double, restored);
    ModelFixture f;
    AppModel& model = f.make();
    for (const QString& step : steps) {
        if (step == QLatin1String("on")) {
            model.setBlackScreen(true);
            QVERIFY(model.blackScreen());
            QCOMPARE(f.screen.brightness(), 0.0);
            QVERIFY(f.screen.isIdleTimerDisabled());
        } else if (step == QLatin1String("off")) {
            model.setBlackScreen(false);
            QVERIFY(!model.blackScreen());
            QVERIFY(!f.screen.isIdleTimerDisabled());
        } else {
            f.screen.setBrightness(step.toDouble());
        }
    }
    QCOMPARE(f.screen.brightness(), restored);
}

// stays says whether the black screen survives going to the background: it ends for unlatched
// walkie mode and stays for latched walkie or for together.
void TestLiveSync::backgroundAndTheBlackScreen_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("latched");
    QTest::addColumn<bool>("stays");
    QTest::newRow("walkie") << "walkie" << false << false;
    QTest::newRow("walkie, latched") << "walkie" << true << true;
    QTest::newRow("together") << "together" << false << true;
}

void TestLiveSync::backgroundAndTheBlackScreen() {
    QFETCH(QString, mode);
    QFETCH(bool, latched);
    QFETCH(bool, stays);
    TalkRig r;
    QVERIFY(r.start());
    QVERIFY(r.partnerArrives());
    r.model().talk().setMode(appModeFromRaw(mode));
    if (latched)
        r.model().talk().toggleLock();
    // The brightness is set before the black screen starts, so that ending it restores 0.7 and
    // staying keeps 0.0.
    r.f.screen.setBrightness(0.7);
    r.model().setBlackScreen(true);
    r.model().scenePhaseChanged(ScenePhase::background);
    // Brightness and the idle timer must agree with the flag: all of them are dark and disabled,
    // or all of them are back.
    QCOMPARE(r.model().blackScreen(), stays);
    QCOMPARE(r.f.screen.brightness(), stays ? 0.0 : 0.7);
    QCOMPARE(r.f.screen.isIdleTimerDisabled(), stays);
}

QTEST_GUILESS_MAIN(TestLiveSync)
#include "tst_livesync.moc"
