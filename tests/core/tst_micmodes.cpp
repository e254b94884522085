// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TalkRig.h"
#include "core/Localized.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

// Registers MicMode with the meta-type system so it can serve as a data column type in these
// tests.
Q_DECLARE_METATYPE(amarel::MicMode)

namespace {

// The hint's English text for a mode title.
QString pickMode(const char* title) {
    // Fills a mode title into the hint's text. For example, pickMode("Standard") gives "Switch the
    // microphone to Standard in the panel".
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
    void modeList_data();
    void modeList();
    void partnerModeByRawValue_data();
    void partnerModeByRawValue();
};

// The stored choice is loaded at once, but until a system reading exists there is no active mode
// and so no mismatch.
void TestMicModes::noMismatchBeforeTheFirstReading() {
    ModelFixture f;
    f.setStoredPreferences({{"micMode", "voiceIsolation"}});
    AppModel& model = f.make();
    QCOMPARE(model.microphone().desiredMode(), MicMode::VoiceIsolation);
    QVERIFY(!model.microphone().activeMode());
    QVERIFY(!model.microphone().mismatch());
    // Reads the same value through the meta-object, which is the path screens use by property
    // name.
    QCOMPARE(model.microphone().property("mismatch"), QVariant(false));
    // Until the system is read, the chosen mode is the one that applies.
    QCOMPARE(model.microphone().effectiveMode(), MicMode::VoiceIsolation);
}

void TestMicModes::selectMicMode_data() {
    // The system's modes are numbered 0 standard, 1 wide spectrum and 2 voice isolation, as
    // reading_data shows.
    QTest::addColumn<int>("active"); // the system's mode; -1: not read yet
    QTest::addColumn<MicMode>("chosen");
    QTest::addColumn<QString>("hint"); // null: no panel, no toast
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("settable"); // the panel is the program's own
    // Choosing the mode the system already applies opens no panel and shows no toast.
    QTest::newRow("already active")
        << 1 << MicMode::WideSpectrum << QString() << "wideSpectrum" << false;
    // The system stays on standard, so a hint is shown, a mismatch is flagged and "standard" is
    // what gets sent.
    QTest::newRow("another active")
        << 0 << MicMode::VoiceIsolation << pickMode("Voice Isolation") << "standard" << false;
    // With no reading yet, the hint still appears but no mismatch is flagged, and the choice
    // itself is what gets sent.
    QTest::newRow("before any reading")
        << -1 << MicMode::Standard << pickMode("Standard") << "standard" << false;
    QTest::newRow("own panel: the choice applies at once")
        << 0 << MicMode::VoiceIsolation << QString() << "voiceIsolation" << true;
}

void TestMicModes::selectMicMode() {
    QFETCH(int, active);
    QFETCH(MicMode, chosen);
    QFETCH(QString, hint);
    QFETCH(bool, settable);
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}, {"micMode", "voiceIsolation"}});
    // The fake needs a valid value even for the -1 row, so it is clamped to 0. The -1 case relies
    // on the start's second argument being false, which leaves the active mode unread, as checked
    // below.
    r.f.micModes.active = std::max(active, 0);
    r.f.micModes.settable = settable;
    QVERIFY(r.start(true, active >= 0));
    if (active >= 0)
        QTRY_VERIFY(r.model().microphone().activeMode());
    else
        QVERIFY(!r.model().microphone().activeMode());
    QVERIFY(r.settle());
    // Counts the state messages sent so far, so that only those caused by select() are examined.
    const qsizetype states = r.sent(QStringLiteral("state")).size();
    // The spy is created after settling, so it counts only a change that select() causes.
    QSignalSpy mismatch(&r.model().microphone(), &Microphone::mismatchChanged);
    const bool mismatchBefore = r.model().microphone().mismatch();

    r.model().microphone().select(chosen);
    QCOMPARE(r.model().microphone().desiredMode(), chosen);
    QCOMPARE(r.f.prefs.string(QStringLiteral("micMode")), std::optional<QString>(rawValue(chosen)));
    QCOMPARE(r.f.audio->micMode(), chosen);
    QCOMPARE(r.f.micModes.panelsShown, hint.isNull() ? 0 : 1);
    QCOMPARE(r.model().toast(), hint);
    // A mismatch needs both a reading and a hint. Before any reading the panel opens but there is
    // no mismatch.
    QCOMPARE(r.model().microphone().mismatch(), active >= 0 && !hint.isNull());
    if (settable)
        QCOMPARE(r.model().microphone().activeMode(), std::optional<MicMode>(chosen));
    // mismatchChanged fires once when the value flips and not at all when it stays the same.
    QCOMPARE(mismatch.count(), r.model().microphone().mismatch() != mismatchBefore ? 1 : 0);

    // The state goes out in every case, with the mode the system applies when known.
    QVERIFY(r.settle());
    // mid() drops the messages counted before select(), leaving exactly the one that select()
    // caused.
    const QList<Msg> sent = r.sent(QStringLiteral("state")).mid(states);
    QCOMPARE(sent.size(), 1);
    QTEST(sent.first().micMode.value_or(QString()), "sent");
    // What the screens show as the mode in use is the mode sent.
    QTEST(rawValue(r.model().microphone().effectiveMode()), "sent");
}

// Even without a started connection, each choice is applied to the engine. Voice isolation turns
// the smart gate on, and wide spectrum turns it off.
void TestMicModes::choiceReachesTheEngine() {
    ModelFixture f;
    f.setStoredPreferences({{"mode", "together"}});
    AppModel& model = f.make();
    QCOMPARE(f.audio->micMode(), MicMode::WideSpectrum);
    QVERIFY(!f.audio->smartGate());
    model.microphone().select(MicMode::VoiceIsolation);
    QCOMPARE(f.audio->micMode(), MicMode::VoiceIsolation);
    QVERIFY(f.audio->smartGate());
    model.microphone().select(MicMode::WideSpectrum);
    QCOMPARE(f.audio->micMode(), MicMode::WideSpectrum);
    QVERIFY(!f.audio->smartGate());
    // Not started: the panel still opens, nothing is sent.
    QCOMPARE(f.micModes.panelsShown, 2);
    QCOMPARE(model.pairing().link(), LinkState::Offline);
}

// microphone tells whether it is in use. active and preferred are the fake system values. whileOff
// is expected before the permission answer, and expected after it. Values outside 0 to 2, such as
// 7 or -1, read as standard.
void TestMicModes::reading_data() {
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<MicMode>("whileOff");
    QTest::addColumn<MicMode>("expected");
    QTest::newRow("in use: the active mode")
        << true << 2 << 0 << MicMode::Standard << MicMode::VoiceIsolation;
    // When the microphone is not in use, both readings come from the preferred mode: 1 gives wide
    // spectrum.
    QTest::newRow("not in use: the preferred mode")
        << false << 2 << 1 << MicMode::WideSpectrum << MicMode::WideSpectrum;
    QTest::newRow("0 is standard") << true << 0 << 1 << MicMode::WideSpectrum << MicMode::Standard;
    QTest::newRow("1 is wide spectrum")
        << true << 1 << 0 << MicMode::Standard << MicMode::WideSpectrum;
    QTest::newRow("unexpected value")
        << true << 7 << 2 << MicMode::VoiceIsolation << MicMode::Standard;
    QTest::newRow("negative value")
        << true << -1 << 2 << MicMode::VoiceIsolation << MicMode::Standard;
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
    QVERIFY(!r.model().microphone().activeMode());
    // Before the permission answer the engine is off: the poll reads the preferred mode.
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.profile(), QStringLiteral("off"));
    QCOMPARE(r.model().microphone().activeMode(), std::optional(whileOff));

    // Without record permission the engine only listens.
    r.f.recordPermission.answerAll();
    // The engine profile moves from "off" to "duplex" when the microphone is used, or to "listen"
    // when it is not.
    QCOMPARE(r.profile(), microphone ? QStringLiteral("duplex") : QStringLiteral("listen"));
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.model().microphone().activeMode(), std::optional(expected));
}

// After the user switches in the system panel, the next poll picks it up. This raises a mismatch,
// sends one state message and opens no panel, because the change came from the system.
void TestMicModes::pollNoticesASwitch() {
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = 1;
    QVERIFY(r.start());
    QTRY_COMPARE(r.model().microphone().activeMode(), std::optional(MicMode::WideSpectrum));
    QVERIFY(r.settle());
    const qsizetype states = r.sent(QStringLiteral("state")).size();
    QSignalSpy mismatch(&r.model().microphone(), &Microphone::mismatchChanged);
    QSignalSpy active(&r.model().microphone(), &Microphone::activeModeChanged);

    // The user switches in the system's panel.
    r.f.micModes.active = 2;
    r.f.clock.advance(Milliseconds(1000));
    // At 1000 ms the new value has not been polled yet. It shows only once 1500 ms have passed.
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::WideSpectrum));
    r.f.clock.advance(Milliseconds(500));
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::VoiceIsolation));
    QVERIFY(r.model().microphone().mismatch());
    QCOMPARE(mismatch.count(), 1);

    // Unchanged readings send nothing.
    r.f.clock.advance(Milliseconds(4500));
    // Further readings of the same value emit no further activeModeChanged.
    QCOMPARE(active.count(), 1);
    QVERIFY(r.settle());
    const QList<Msg> sent = r.sent(QStringLiteral("state")).mid(states);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().micMode, std::optional<QString>(QStringLiteral("voiceIsolation")));
    QCOMPARE(r.f.micModes.panelsShown, 0);
}

// The poll stops in the background and resumes when becoming active, with an immediate reading.
// After unpairing, later value changes are never read.
void TestMicModes::pollFollowsTheScene() {
    TalkRig r;
    r.f.setStoredPreferences({{"micIntroShown", true}});
    r.f.micModes.active = 1;
    r.f.micModes.preferred = 1;
    QVERIFY(r.start());
    QTRY_COMPARE(r.model().microphone().activeMode(), std::optional(MicMode::WideSpectrum));

    r.model().scenePhaseChanged(ScenePhase::background);
    QVERIFY(r.settle()); // the engine's report of its new profile is read meanwhile
    r.f.micModes.active = 2;
    r.f.micModes.preferred = 2;
    r.f.clock.advance(Milliseconds(4500));
    // 4500 ms in the background would span several polls, yet the value set before backgrounding
    // remains.
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::WideSpectrum));

    // Becoming active reads at once and polls again.
    r.model().scenePhaseChanged(ScenePhase::active);
    // The new value is read with no clock advance, directly on the scene change.
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::VoiceIsolation));
    r.f.micModes.active = 0;
    r.f.clock.advance(Milliseconds(1500));
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::Standard));

    // Unpairing stops it for good.
    r.f.micModes.preferred = 0;
    r.model().pairing().unpair();
    // Waits up to 10 s of real time for the relay to drop the connection before checking that
    // polling has stopped.
    QVERIFY(QTest::qWaitFor([&] { return !r.f.relay->isConnected(); }, 10000));
    r.f.micModes.active = 1;
    r.f.micModes.preferred = 1;
    r.f.clock.advance(Milliseconds(4500));
    QCOMPARE(r.model().microphone().activeMode(), std::optional(MicMode::Standard));
}

// The hint appears only when it was not shown before, the microphone is in use and the system's
// mode differs from the choice. Row two's mode 1 is wide spectrum, the mode the hint names when
// shown.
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
    QTRY_VERIFY(r.model().microphone().activeMode());
    // Recorded the first time the microphone is in use in the foreground, whatever the mode.
    QCOMPARE(r.f.prefs.flag(QStringLiteral("micIntroShown")), shownBefore || microphone);
    // With the microphone unused, the key is absent altogether, not merely false.
    if (!microphone)
        QVERIFY(!r.f.prefs.contains(QStringLiteral("micIntroShown")));

    // The hint waits exactly 1000 ms: there is no panel at 999 ms and one at 1000 ms.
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

// The modes the screens offer, in order, each with its texts and symbol.
void TestMicModes::modeList_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<MicMode>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shortTitle");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("blurb");
    QTest::newRow("wide spectrum") << 0 << MicMode::WideSpectrum << "Wide Spectrum"
                                   << "Wide"
                                   << "waveform"
                                   << "Every sound of the room, as it is";
    QTest::newRow("voice isolation") << 1 << MicMode::VoiceIsolation << "Voice Isolation"
                                     << "Voice"
                                     << "person.wave.2.fill"
                                     << "Your voice only, the room left out";
    QTest::newRow("standard") << 2 << MicMode::Standard << "Standard"
                              << "Standard"
                              << "mic.fill"
                              << "The usual voice processing";
}

void TestMicModes::modeList() {
    QFETCH(int, row);
    QFETCH(MicMode, mode);
    ModelFixture f;
    // Three rows are expected, and the row numbers in the data fix the order as wide spectrum,
    // then voice isolation, then standard.
    MicModeList* modes = f.make().microphone().modes();
    QCOMPARE(modes->rowCount(), 3);
    const QModelIndex index = modes->index(row);
    const QHash<int, QByteArray> roles = modes->roleNames();
    // Roles are found by name through roleNames(), so the test follows the names the screens use
    // rather than numeric role values.
    const auto data = [&](const char* name) { return modes->data(index, roles.key(name)); };
    // The mode role holds the enum as an int.
    QCOMPARE(data("mode").toInt(), int(mode));
    QTEST(data("title").toString(), "title");
    QTEST(data("shortTitle").toString(), "shortTitle");
    QTEST(data("symbol").toString(), "symbol");
    QTEST(data("blurb").toString(), "blurb");
    // The same texts by mode, for the mode in use and the mismatch line.
    QTEST(MicModeList::title(mode), "title");
    QTEST(MicModeList::shortTitle(mode), "shortTitle");
    QTEST(MicModeList::symbol(mode), "symbol");
    QTEST(MicModeList::blurb(mode), "blurb");
}

// The partner's mode as it reported it: the em dash for a value that names no mode.
void TestMicModes::partnerModeByRawValue_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shortTitle");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("wide") << "wideSpectrum"
                          << "Wide Spectrum"
                          << "Wide"
                          << "waveform";
    QTest::newRow("voice") << "voiceIsolation"
                           << "Voice Isolation"
                           << "Voice"
                           << "person.wave.2.fill";
    QTest::newRow("standard") << "standard"
                              << "Standard"
                              << "Standard"
                              << "mic.fill";
    // An empty raw value falls back to Standard's title and symbol but shows the em dash as its
    // short title.
    QTest::newRow("empty") << ""
                           << "Standard" << u"\u2014"_qs << "mic.fill";
    // Matching is case-sensitive: "Standard" with a capital letter names no mode, so it gets the
    // same fallback as the empty value.
    QTest::newRow("other case") << "Standard"
                                << "Standard" << u"\u2014"_qs << "mic.fill";
}

void TestMicModes::partnerModeByRawValue() {
    QFETCH(QString, raw);
    // The raw-value lookups must agree with the per-mode lookups for each known value.
    QTEST(MicModeList::titleOfRaw(raw), "title");
    QTEST(MicModeList::shortTitleOfRaw(raw), "shortTitle");
    QTEST(MicModeList::symbolOfRaw(raw), "symbol");
}

QTEST_GUILESS_MAIN(TestMicModes)
#include "tst_micmodes.moc"
