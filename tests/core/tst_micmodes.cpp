#include "TalkRig.h"
#include "core/Localized.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

Q_DECLARE_METATYPE(amarel::MicMode)

namespace {

// The hint's English text for a mode title.
QString pickMode(const char* title) {
    return QStringLiteral("Switch the microphone to %1 in the panel").arg(QLatin1String(title));
}

} // namespace

// The chosen microphone mode, the system's mode read by the poll, the panel and the
// once-per-installation hint.
class TestMicModes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installTranslations(); }

    void noMismatchBeforeTheFirstReading();
    void selectMicMode_data();
    void selectMicMode();
    void choiceReachesTheEngine();
    void reading_data();
    void reading();
    void pollNoticesASwitch();
    void pollFollowsTheScene();
    void firstTimeHint_data();
    void firstTimeHint();
};

void TestMicModes::noMismatchBeforeTheFirstReading() {
    ModelFixture f;
    f.setStoredPreferences({{"micMode", "voiceIsolation"}});
    AppModel& model = f.make();
    QCOMPARE(model.desiredMicMode(), MicMode::voiceIsolation);
    QVERIFY(!model.activeMicMode());
    QVERIFY(!model.micModeMismatch());
    QCOMPARE(model.property("micModeMismatch"), QVariant(false));
}

void TestMicModes::selectMicMode_data() {
    QTest::addColumn<int>("active"); // the system's mode; -1: not read yet
    QTest::addColumn<MicMode>("chosen");
    QTest::addColumn<QString>("hint"); // null: no panel, no toast
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("settable"); // the panel is the program's own
    QTest::newRow("already active")
        << 1 << MicMode::wideSpectrum << QString() << "wideSpectrum" << false;
    QTest::newRow("another active")
        << 0 << MicMode::voiceIsolation << pickMode("Voice Isolation") << "standard" << false;
    QTest::newRow("before any reading")
        << -1 << MicMode::standard << pickMode("Standard") << "standard" << false;
    QTest::newRow("own panel: the choice applies at once")
        << 0 << MicMode::voiceIsolation << QString() << "voiceIsolation" << true;
}

void TestMicModes::selectMicMode() {
    QFETCH(int, active);
    QFETCH(MicMode, chosen);
    QFETCH(QString, hint);
    QFETCH(bool, settable);
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}, {"micMode", "voiceIsolation"}});
    r.f.micModes.active = std::max(active, 0);
    r.f.micModes.settable = settable;
    QVERIFY(r.start(true, active >= 0));
    if (active >= 0)
        QTRY_VERIFY(r.model().activeMicMode());
    else
        QVERIFY(!r.model().activeMicMode());
    QVERIFY(r.settle());
    const qsizetype states = r.sent(QStringLiteral("state")).size();
    QSignalSpy mismatch(&r.model(), &AppModel::micModeMismatchChanged);
    const bool mismatchBefore = r.model().micModeMismatch();

    r.model().selectMicMode(chosen);
    QCOMPARE(r.model().desiredMicMode(), chosen);
    QCOMPARE(r.f.prefs.string(QStringLiteral("micMode")), std::optional<QString>(rawValue(chosen)));
    QCOMPARE(r.f.audio->micMode(), chosen);
    QCOMPARE(r.f.micModes.panelsShown, hint.isNull() ? 0 : 1);
    QCOMPARE(r.model().toast(), hint);
    QCOMPARE(r.model().micModeMismatch(), active >= 0 && !hint.isNull());
    if (settable)
        QCOMPARE(r.model().activeMicMode(), std::optional<MicMode>(chosen));
    QCOMPARE(mismatch.count(), r.model().micModeMismatch() != mismatchBefore ? 1 : 0);

    // The state goes out in every case, with the mode the system applies when known.
    QVERIFY(r.settle());
    const QList<Msg> sent = r.sent(QStringLiteral("state")).mid(states);
    QCOMPARE(sent.size(), 1);
    QTEST(sent.first().micMode.value_or(QString()), "sent");
}

void TestMicModes::choiceReachesTheEngine() {
    ModelFixture f;
    f.setStoredPreferences({{"mode", "together"}});
    AppModel& model = f.make();
    QCOMPARE(f.audio->micMode(), MicMode::wideSpectrum);
    QVERIFY(!f.audio->smartGate());
    model.selectMicMode(MicMode::voiceIsolation);
    QCOMPARE(f.audio->micMode(), MicMode::voiceIsolation);
    QVERIFY(f.audio->smartGate());
    model.selectMicMode(MicMode::wideSpectrum);
    QCOMPARE(f.audio->micMode(), MicMode::wideSpectrum);
    QVERIFY(!f.audio->smartGate());
    // Not started: the panel still opens, nothing is sent.
    QCOMPARE(f.micModes.panelsShown, 2);
    QCOMPARE(model.link(), LinkState::offline);
}

void TestMicModes::reading_data() {
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<MicMode>("whileOff");
    QTest::addColumn<MicMode>("expected");
    QTest::newRow("in use: the active mode")
        << true << 2 << 0 << MicMode::standard << MicMode::voiceIsolation;
    QTest::newRow("not in use: the preferred mode")
        << false << 2 << 1 << MicMode::wideSpectrum << MicMode::wideSpectrum;
    QTest::newRow("0 is standard") << true << 0 << 1 << MicMode::wideSpectrum << MicMode::standard;
    QTest::newRow("1 is wide spectrum")
        << true << 1 << 0 << MicMode::standard << MicMode::wideSpectrum;
    QTest::newRow("unexpected value")
        << true << 7 << 2 << MicMode::voiceIsolation << MicMode::standard;
    QTest::newRow("negative value")
        << true << -1 << 2 << MicMode::voiceIsolation << MicMode::standard;
}

void TestMicModes::reading() {
    QFETCH(bool, microphone);
    QFETCH(int, active);
    QFETCH(int, preferred);
    QFETCH(MicMode, whileOff);
    QFETCH(MicMode, expected);
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = active;
    r.f.micModes.preferred = preferred;
    QVERIFY(r.start(microphone, false));
    QVERIFY(!r.model().activeMicMode());
    // Before the permission answer the engine is off: the poll reads the preferred mode.
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.profile(), QStringLiteral("off"));
    QCOMPARE(r.model().activeMicMode(), std::optional(whileOff));

    // Without record permission the engine only listens.
    r.f.recordPermission.answerAll();
    QCOMPARE(r.profile(), microphone ? QStringLiteral("duplex") : QStringLiteral("listen"));
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.model().activeMicMode(), std::optional(expected));
}

void TestMicModes::pollNoticesASwitch() {
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = 1;
    QVERIFY(r.start());
    QTRY_COMPARE(r.model().activeMicMode(), std::optional(MicMode::wideSpectrum));
    QVERIFY(r.settle());
    const qsizetype states = r.sent(QStringLiteral("state")).size();
    QSignalSpy mismatch(&r.model(), &AppModel::micModeMismatchChanged);
    QSignalSpy active(&r.model(), &AppModel::activeMicModeChanged);

    // The user switches in the system's panel.
    r.f.micModes.active = 2;
    r.f.clock.advance(Milliseconds(1000));
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::wideSpectrum));
    r.f.clock.advance(Milliseconds(500));
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::voiceIsolation));
    QVERIFY(r.model().micModeMismatch());
    QCOMPARE(mismatch.count(), 1);

    // Unchanged readings send nothing.
    r.f.clock.advance(Milliseconds(4500));
    QCOMPARE(active.count(), 1);
    QVERIFY(r.settle());
    const QList<Msg> sent = r.sent(QStringLiteral("state")).mid(states);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().micMode, std::optional<QString>(QStringLiteral("voiceIsolation")));
    QCOMPARE(r.f.micModes.panelsShown, 0);
}

void TestMicModes::pollFollowsTheScene() {
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = 1;
    r.f.micModes.preferred = 1;
    QVERIFY(r.start());
    QTRY_COMPARE(r.model().activeMicMode(), std::optional(MicMode::wideSpectrum));

    r.model().scenePhaseChanged(ScenePhase::background);
    QVERIFY(r.settle()); // the engine's report of its new profile is read meanwhile
    r.f.micModes.active = 2;
    r.f.micModes.preferred = 2;
    r.f.clock.advance(Milliseconds(4500));
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::wideSpectrum));

    // Becoming active reads at once and polls again.
    r.model().scenePhaseChanged(ScenePhase::active);
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::voiceIsolation));
    r.f.micModes.active = 0;
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::standard));

    // Unpairing stops it for good.
    r.f.micModes.preferred = 0;
    r.model().unpair();
    QVERIFY(QTest::qWaitFor([&] { return !r.f.relay->isConnected(); }, 10000));
    r.f.micModes.active = 1;
    r.f.micModes.preferred = 1;
    r.f.clock.advance(Milliseconds(4500));
    QCOMPARE(r.model().activeMicMode(), std::optional(MicMode::standard));
}

void TestMicModes::firstTimeHint_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("hint");
    QTest::newRow("system on another mode") << false << true << 0 << true;
    QTest::newRow("system on the chosen mode") << false << true << 1 << false;
    QTest::newRow("shown at an earlier launch") << true << true << 0 << false;
    QTest::newRow("microphone not in use") << false << false << 0 << false;
}

void TestMicModes::firstTimeHint() {
    QFETCH(bool, shownBefore);
    QFETCH(bool, microphone);
    QFETCH(int, active);
    QFETCH(bool, hint);
    TalkRig r;
    if (shownBefore)
        r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = active;
    QVERIFY(r.start(microphone));
    QTRY_VERIFY(r.model().activeMicMode());
    // Recorded the first time the microphone is in use in the foreground, whatever the mode.
    QCOMPARE(r.f.prefs.flag(QStringLiteral("micIntroShown")), shownBefore || microphone);
    if (!microphone)
        QVERIFY(!r.f.prefs.contains(QStringLiteral("micIntroShown")));

    r.f.clock.advance(Milliseconds(999));
    QCOMPARE(r.f.micModes.panelsShown, 0);
    r.f.clock.advance(Milliseconds(1));
    QCOMPARE(r.f.micModes.panelsShown, hint ? 1 : 0);
    if (hint)
        QCOMPARE(r.model().toast(), pickMode("Wide Spectrum"));

    // Once per installation: later readings and a new start in the foreground show nothing.
    r.f.clock.advance(Milliseconds(6000));
    r.model().scenePhaseChanged(ScenePhase::background);
    r.model().scenePhaseChanged(ScenePhase::active);
    r.f.clock.advance(Milliseconds(6000));
    QCOMPARE(r.f.micModes.panelsShown, hint ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestMicModes)
#include "tst_micmodes.moc"
