// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelFixture.h"
#include "TestPrinters.h"
#include "core/Localized.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

// QTest::addColumn and QFETCH carry only types known to the meta-type system, so these enums must
// be declared before the data functions use them as columns.
Q_DECLARE_METATYPE(amarel::AppMode)
Q_DECLARE_METATYPE(amarel::MicMode)

// Creation, preferences and their reading rules, setters, start() and scene phases.
class TestAppModel : public QObject {
    Q_OBJECT
private slots:
    void safetyNumberLines_data();
    void safetyNumberLines();
    void creationReadsPreferences_data();
    void creationReadsPreferences();
    void creationWritesNothingBack();
    void defaultServerFromTheBundle_data();
    void defaultServerFromTheBundle();
    void partnerNameAndTimeZoneSurviveARestart();
    void notesAreLoadedAtCreation();
    void settersStoreTheirValue();
    void startDoesNothingWhileUnpaired();
    void startRunsOncePerPairing();
    void startWithARefusedAddress_data();
    void startWithARefusedAddress();
    void refusedRecordPermissionShowsAToast();
    void secretLeftInPreferencesIsMoved();
    void backgroundTurnsTheBlackScreenOffInWalkieMode_data();
    void backgroundTurnsTheBlackScreenOffInWalkieMode();
    void foregroundFlagFollowsScenePhases();
    void scenePhaseFromApplicationState();
    void toastIsReplacedAndRemovedAfter2800ms();
    void unreadablePreferencesAreToldOnce();
};

// Each row stores one preferences object and lists what the new model should show. The "nothing
// stored" row gives the defaults: walkie, wide spectrum, all four flags on and a bit rate of
// 24000. Every other row changes one thing, and a value counts only when its JSON type fits
// exactly. A string "false" leaves the speaker on. Zeros do not turn booleans off. A string,
// fractional or boolean bitrate keeps 24000.
void TestAppModel::creationReadsPreferences_data() {
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<bool>("paired");
    QTest::addColumn<AppMode>("mode");
    QTest::addColumn<MicMode>("micMode");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<bool>("bgListen");
    QTest::addColumn<bool>("rawHeadphones");
    QTest::addColumn<int>("bitRate");

    // Arguments follow the column order above, so a row reads as name, stored object, then the
    // nine expected values.
    const auto row = [](const char* name, QJsonObject stored, bool paired, AppMode mode,
                        MicMode mic, bool speaker, bool smart, bool bg, bool raw, int bitRate) {
        QTest::newRow(name) << stored << paired << mode << mic << speaker << smart << bg << raw
                            << bitRate;
    };
    const auto walkie = AppMode::Walkie;
    const auto wide = MicMode::WideSpectrum;
    row("nothing stored", {}, false, walkie, wide, true, true, true, true, 24000);
    row("speaker false", {{"speaker", false}}, false, walkie, wide, false, true, true, true, 24000);
    row("speaker string false", {{"speaker", "false"}}, false, walkie, wide, true, true, true, true,
        24000);
    row("all booleans false", {{"smart", false}, {"bgListen", false}, {"rawHeadphones", false}},
        false, walkie, wide, true, false, false, false, 24000);
    row("booleans as numbers", {{"smart", 0}, {"bgListen", 0}}, false, walkie, wide, true, true,
        true, true, 24000);
    row("bitrate integer", {{"bitrate", 16000}}, false, walkie, wide, true, true, true, true,
        16000);
    row("bitrate string", {{"bitrate", "16000"}}, false, walkie, wide, true, true, true, true,
        24000);
    row("bitrate fraction", {{"bitrate", 16000.5}}, false, walkie, wide, true, true, true, true,
        24000);
    row("bitrate boolean", {{"bitrate", true}}, false, walkie, wide, true, true, true, true, 24000);
    // Mode names are matched exactly: "together" selects Together, while "Together" falls back to
    // walkie.
    row("mode together", {{"mode", "together"}}, false, AppMode::Together, wide, true, true, true,
        true, 24000);
    row("mode Together", {{"mode", "Together"}}, false, walkie, wide, true, true, true, true,
        24000);
    row("micMode voiceIsolation", {{"micMode", "voiceIsolation"}}, false, walkie,
        MicMode::VoiceIsolation, true, true, true, true, 24000);
    row("micMode standard", {{"micMode", "standard"}}, false, walkie, MicMode::Standard, true, true,
        true, true, 24000);
    // "wide" gives the same result as the default, so this row only shows that the name picks no
    // other mode.
    row("micMode wide", {{"micMode", "wide"}}, false, walkie, wide, true, true, true, true, 24000);
    // Pairing needs the code as a non-empty string. An empty code with a role, or a number in its
    // place, leaves the model unpaired.
    row("code stored", {{"code", "ABCD2345"}, {"role", "a"}}, true, walkie, wide, true, true, true,
        true, 24000);
    row("code empty with role", {{"code", ""}, {"role", "a"}}, false, walkie, wide, true, true,
        true, true, 24000);
    row("code not a string", {{"code", 12345678}}, false, walkie, wide, true, true, true, true,
        24000);
}

// A secret is put in the fake store for every row before the model is made, so the code rows
// differ only in what is stored under "code".
void TestAppModel::creationReadsPreferences() {
    QFETCH(QJsonObject, stored);
    ModelFixture f;
    f.setStoredPreferences(stored);
    f.secrets.items.insert(QStringLiteral("secret"), QStringLiteral("S"));
    AppModel& m = f.make();

    QTEST(m.pairing().paired(), "paired");
    QTEST(m.talk().mode(), "mode");
    QTEST(m.microphone().desiredMode(), "micMode");
    QTEST(m.settings().speakerOn(), "speaker");
    QTEST(m.settings().smartSaving(), "smart");
    QTEST(m.settings().backgroundListening(), "bgListen");
    QTEST(m.settings().rawWithHeadphones(), "rawHeadphones");
    QTEST(m.settings().bitRate(), "bitRate");
    // Fixed initial values.
    QCOMPARE(m.pairing().link(), LinkState::Offline);
    QVERIFY(m.pairing().pendingJoinCode().isNull());
    QVERIFY(m.toast().isNull());
    QVERIFY(!m.microphone().activeMode());
    QVERIFY(m.isForeground());
    QVERIFY(!m.started());
    QCOMPARE(m.pairing().partner(), PartnerInfo());
}

// The stored values are ones the model replaces with defaults when it reads them. Comparing the
// file's raw bytes before and after creation shows those defaults are not written back.
void TestAppModel::creationWritesNothingBack() {
    ModelFixture f;
    f.setStoredPreferences({{"speaker", "false"}, {"bitrate", "x"}});
    // The bytes are captured before make(), since creation is the step under test.
    const QByteArray before = [&] {
        QFile file(f.prefs.filePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    f.make();
    QFile file(f.prefs.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The bundle's "AmarelServerURL" entry gives the default server only when it is a string. A stored
// "server" preference takes precedence even when it is empty, so that row expects an empty URL
// rather than the bundle's.
void TestAppModel::defaultServerFromTheBundle_data() {
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<QString>("serverURL");
    QTest::newRow("bundle entry") << QJsonObject{{"AmarelServerURL", "wss://relay.one"}}
                                  << QJsonObject{} << QStringLiteral("wss://relay.one");
    QTest::newRow("no entry") << QJsonObject{} << QJsonObject{} << QString();
    QTest::newRow("entry not a string")
        << QJsonObject{{"AmarelServerURL", 5}} << QJsonObject{} << QString();
    QTest::newRow("stored wins") << QJsonObject{{"AmarelServerURL", "wss://relay.one"}}
                                 << QJsonObject{{"server", "http://mine:8080"}}
                                 << QStringLiteral("http://mine:8080");
    QTest::newRow("stored empty wins") << QJsonObject{{"AmarelServerURL", "wss://relay.one"}}
                                       << QJsonObject{{"server", ""}} << QString();
}

void TestAppModel::defaultServerFromTheBundle() {
    QFETCH(QJsonObject, info);
    QFETCH(QJsonObject, stored);
    // The fixture takes the bundle info object at construction, before the model that reads it is
    // made.
    ModelFixture f(info);
    f.setStoredPreferences(stored);
    QTEST(f.make().settings().serverURL(), "serverURL");
}

// The stored partner name and zone come back at creation. Online is not stored, so it starts
// false.
void TestAppModel::partnerNameAndTimeZoneSurviveARestart() {
    ModelFixture f;
    f.setStoredPreferences({{"partnerName", "Ada"}, {"partnerTZ", "Asia/Tokyo"}});
    const AppModel& m = f.make();
    QCOMPARE(m.pairing().partner().name, QStringLiteral("Ada"));
    QCOMPARE(m.pairing().partner().tz, std::optional<QString>(QStringLiteral("Asia/Tokyo")));
    QVERIFY(!m.pairing().partner().online);
    QCOMPARE(m.pairing().partnerDisplayName(), QStringLiteral("Ada"));

    // With nothing stored the zone is an empty optional. The display name falls back to the
    // "partner.default" text, compared here as the bare key because this class installs no
    // translations.
    ModelFixture empty;
    QVERIFY(!empty.make().pairing().partner().tz);
    QCOMPARE(empty.model->pairing().partnerDisplayName(), QStringLiteral("partner.default"));
}

// Notes are read once, at creation, so the file is written before make(). A malformed file ("[{")
// yields an empty list and does not stop the model from being made.
void TestAppModel::notesAreLoadedAtCreation() {
    ModelFixture f;
    // The notes file lives in the "data" folder, which must exist before the file can be opened
    // for writing.
    QDir().mkpath(f.dir.filePath(QStringLiteral("data")));
    QFile file(f.notesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"([{"id":"N1","fromMe":true,"text":"hi","ts":0,"status":"stored"}])");
    file.close();
    const AppModel& m = f.make();
    QCOMPARE(m.notes().all().size(), 1);
    QCOMPARE(m.notes().all().first().text, std::optional<QString>(QStringLiteral("hi")));

    ModelFixture broken;
    QDir().mkpath(broken.dir.filePath(QStringLiteral("data")));
    QFile bad(broken.notesPath());
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("[{");
    bad.close();
    QVERIFY(broken.make().notes().all().isEmpty());
}

// Every setter writes through to the preferences file. The spy counts one speakerOnChanged across
// two identical calls, because only a real change is signalled.
void TestAppModel::settersStoreTheirValue() {
    ModelFixture f;
    AppModel& m = f.make();
    QSignalSpy speakerSpy(&m.settings(), &Settings::speakerOnChanged);
    m.settings().setMyName(QStringLiteral("Bo"));
    m.settings().setServerURL(QStringLiteral("http://h:1"));
    m.talk().setMode(AppMode::Together);
    m.settings().setSpeakerOn(false);
    m.settings().setSmartSaving(false);
    m.settings().setBackgroundListening(false);
    m.settings().setRawWithHeadphones(false);
    m.settings().setBitRate(32000);
    m.settings().setSpeakerOn(false); // an unchanged value is stored again but not signalled
    QCOMPARE(speakerSpy.count(), 1);

    // A second Preferences on the same path reads the file afresh, so the checks below show what
    // reached disk and not what one object holds in memory. Mode is stored as its lowercase raw
    // value.
    const Preferences reread(f.prefs.filePath());
    QCOMPARE(reread.string(QStringLiteral("name")), std::optional<QString>(QStringLiteral("Bo")));
    QCOMPARE(reread.string(QStringLiteral("server")),
             std::optional<QString>(QStringLiteral("http://h:1")));
    QCOMPARE(reread.string(QStringLiteral("mode")),
             std::optional<QString>(QStringLiteral("together")));
    QCOMPARE(reread.boolean(QStringLiteral("speaker")), std::optional<bool>(false));
    QCOMPARE(reread.boolean(QStringLiteral("smart")), std::optional<bool>(false));
    QCOMPARE(reread.boolean(QStringLiteral("bgListen")), std::optional<bool>(false));
    QCOMPARE(reread.boolean(QStringLiteral("rawHeadphones")), std::optional<bool>(false));
    QCOMPARE(reread.integer(QStringLiteral("bitrate")), std::optional<qint64>(32000));
}

// Without a pairing, start() is a no-op. It sets no started flag and causes none of the side
// effects that a paired start causes: battery monitoring, notification authorization, microphone
// permission and a relay connection.
void TestAppModel::startDoesNothingWhileUnpaired() {
    ModelFixture f;
    AppModel& m = f.make();
    m.start();
    QVERIFY(!m.started());
    QCOMPARE(m.pairing().link(), LinkState::Offline);
    QVERIFY(!f.battery.isMonitoringEnabled());
    QCOMPARE(f.notifications.authorizationRequests(), 0);
    QVERIFY(f.recordPermission.pending.isEmpty());
    QCOMPARE(f.relay->openAttempts(), 0);
}

// Calling start() twice shows the second call repeats nothing. Each side effect happens exactly
// once, and the link is already Connecting when start() returns.
void TestAppModel::startRunsOncePerPairing() {
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
    AppModel& m = f.make();
    QCOMPARE(m.pairing().link(), LinkState::Offline);
    m.start();
    m.start();
    QVERIFY(m.started());
    QCOMPARE(m.pairing().link(), LinkState::Connecting);
    QCOMPARE(f.relay->openAttempts(), 1);
    QVERIFY(f.battery.isMonitoringEnabled());
    QCOMPARE(f.notifications.authorizationRequests(), 1);
    QCOMPARE(f.recordPermission.pending.size(), 1);
    // The secret read for the URL is the store's only use at start.
    QCOMPARE(f.secrets.reads, 1);
}

// Four kinds of address that start() refuses: none, whitespace only, the placeholder host, and a
// URL with an unclosed IPv6 bracket that does not parse.
void TestAppModel::startWithARefusedAddress_data() {
    QTest::addColumn<QString>("server");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" \n\t");
    QTest::newRow("placeholder") << QStringLiteral("https://relay.example.invalid/");
    QTest::newRow("unparsable") << QStringLiteral("http://[::1");
}

// A refused address shows the bad-server toast and opens no socket. The link stays Connecting, and
// it has not left that state after 60 s on the fake clock.
void TestAppModel::startWithARefusedAddress() {
    QFETCH(QString, server);
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"}, {"role", "b"}, {"server", server}});
    AppModel& m = f.make();
    m.start();
    QCOMPARE(m.toast(), QStringLiteral("toast.badServer"));
    QCOMPARE(m.pairing().link(), LinkState::Connecting);
    QCOMPARE(f.relay->openAttempts(), 0);
    f.clock.advanceSeconds(60);
    QCOMPARE(m.pairing().link(), LinkState::Connecting);
}

// The fake permission holds requests until answerAll(), so the toast must be absent before the
// answer and present only after a refusal. A granted answer shows nothing.
void TestAppModel::refusedRecordPermissionShowsAToast() {
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
    f.recordPermission.granted = false;
    AppModel& m = f.make();
    m.start();
    QVERIFY(m.toast().isNull());
    f.recordPermission.answerAll();
    QCOMPARE(m.toast(), QStringLiteral("toast.micDenied"));

    ModelFixture granted;
    granted.setStoredPreferences(
        {{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
    granted.make().start();
    granted.recordPermission.answerAll();
    QVERIFY(granted.model->toast().isNull());
}

// A secret found in the preferences at start is copied into the secret store and its key is
// removed from the preferences file.
void TestAppModel::secretLeftInPreferencesIsMoved() {
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"},
                            {"role", "a"},
                            {"server", "http://127.0.0.1:9"},
                            {"secret", "FEEDFACE"}});
    f.make().start();
    QCOMPARE(f.secrets.items.value(QStringLiteral("secret")), QStringLiteral("FEEDFACE"));
    QVERIFY(!f.prefs.contains(QStringLiteral("secret")));
}

// Walkie mode turns the black screen off when the app goes to the background, while together mode
// keeps it on.
void TestAppModel::backgroundTurnsTheBlackScreenOffInWalkieMode_data() {
    QTest::addColumn<AppMode>("mode");
    QTest::addColumn<bool>("blackScreenAfter");
    QTest::newRow("walkie") << AppMode::Walkie << false;
    QTest::newRow("together") << AppMode::Together << true;
}

void TestAppModel::backgroundTurnsTheBlackScreenOffInWalkieMode() {
    QFETCH(AppMode, mode);
    ModelFixture f;
    // The mode is stored as its raw string, the same form the "mode together" creation row uses.
    f.setStoredPreferences({{"mode", rawValue(mode)}});
    AppModel& m = f.make();
    m.setBlackScreen(true);
    m.scenePhaseChanged(ScenePhase::background);
    QTEST(m.blackScreen(), "blackScreenAfter");
}

// The sequence shows that inactive never changes the flag. It stays true after the initial
// foreground and stays false after a background. Only background clears it and only active sets
// it.
void TestAppModel::foregroundFlagFollowsScenePhases() {
    ModelFixture f;
    AppModel& m = f.make();
    m.scenePhaseChanged(ScenePhase::inactive);
    QVERIFY(m.isForeground());
    m.scenePhaseChanged(ScenePhase::background);
    QVERIFY(!m.isForeground());
    m.scenePhaseChanged(ScenePhase::inactive);
    QVERIFY(!m.isForeground());
    m.scenePhaseChanged(ScenePhase::active);
    QVERIFY(m.isForeground());
}

// Hidden and Suspended both map to background, so the model sees three phases for four application
// states.
void TestAppModel::scenePhaseFromApplicationState() {
    QCOMPARE(scenePhaseFrom(Qt::ApplicationActive), ScenePhase::active);
    QCOMPARE(scenePhaseFrom(Qt::ApplicationInactive), ScenePhase::inactive);
    QCOMPARE(scenePhaseFrom(Qt::ApplicationHidden), ScenePhase::background);
    QCOMPARE(scenePhaseFrom(Qt::ApplicationSuspended), ScenePhase::background);
}

// A toast lasts 2800 ms from its latest showToast(). "two" is shown at 2000 ms, so it must still
// be there at 4799 ms and gone at 4800 ms.
void TestAppModel::toastIsReplacedAndRemovedAfter2800ms() {
    ModelFixture f;
    AppModel& m = f.make();
    m.showToast(QStringLiteral("one"));
    f.clock.advance(Milliseconds(2000));
    m.showToast(QStringLiteral("two"));
    QCOMPARE(m.toast(), QStringLiteral("two"));
    // The first toast's removal was cancelled: nothing happens at 2.8 s.
    f.clock.advance(Milliseconds(2799));
    QCOMPARE(m.toast(), QStringLiteral("two"));
    f.clock.advance(Milliseconds(1));
    QVERIFY(m.toast().isNull());
    // The fake clock moved 2000 + 2799 + 1 = 4800 ms in all, so this pins it 4.8 s past the
    // fixture's starting time. It shows that no hidden extra advance took place.
    QCOMPARE(f.clock.now(), QDateTime(QDate(2026, 1, 1), QTime(12, 0, 4, 800), Qt::UTC));
}

// Here the model is built by hand, around its own Preferences pointing at an unreadable path,
// instead of through f.make().
void TestAppModel::unreadablePreferencesAreToldOnce() {
    ModelFixture f;
    // A directory where the file belongs: it exists and cannot be opened.
    const QString path = f.dir.filePath(QStringLiteral("other/preferences.json"));
    QVERIFY(QDir().mkpath(path));
    Preferences prefs(path);
    // services() takes the relay by reference, so one must exist in the fixture before the model
    // is constructed.
    f.relay = std::make_unique<RelayClient>(f.clock, std::make_unique<FakeNetworkMonitor>());
    AppModel model(f.services(f.clock, prefs, f.bundle, *f.relay, *f.audio, *f.haptics,
                              f.dir.filePath(QStringLiteral("data")), nullptr));
    QStringList toasts;
    // toastChanged also fires when a toast is cleared, so only non-null texts are collected. A
    // repeat of the same message then still shows up as a second entry.
    connect(&model, &AppModel::toastChanged, this, [&] {
        if (!model.toast().isNull())
            toasts.append(model.toast());
    });
    QVERIFY(!model.pairing().paired());
    // QTRY_COMPARE spins the event loop, so the toast may be posted after the constructor returns.
    QTRY_COMPARE(toasts, QStringList{localized("toast.prefsUnreadable")});
    // The setters would write to the unreadable path. They must not raise the toast again, yet
    // their values must still be held in memory.
    model.settings().setMyName(QStringLiteral("Me"));
    model.settings().setSpeakerOn(false);
    // Pending events are processed so that any second toast queued by the setters would arrive
    // before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(model.settings().myName(), QStringLiteral("Me"));
    QVERIFY(QFileInfo(path).isDir());
}

// Three groups of the safety number per line, two spaces between groups: read aloud in turns.
void TestAppModel::safetyNumberLines_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("lines");
    // An empty number gives an empty result rather than a blank line.
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("one group") << u"12345"_qs << u"12345"_qs;
    QTest::newRow("three groups") << u"11111 22222 33333"_qs << u"11111  22222  33333"_qs;
    // The fourth group starts a new line. Line breaks come only between lines of three, never
    // after the last group.
    QTest::newRow("four groups") << u"11111 22222 33333 44444"_qs
                                 << u"11111  22222  33333\n44444"_qs;
    // Twelve groups make four lines of three, the layout of a full safety number.
    QTest::newRow("twelve groups") << u"01 02 03 04 05 06 07 08 09 10 11 12"_qs
                                   << u"01  02  03\n04  05  06\n07  08  09\n10  11  12"_qs;
}

void TestAppModel::safetyNumberLines() {
    QFETCH(QString, number);
    QTEST(Encryption::lines(number), "lines");
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough for the event loop
// and the timers the model uses.
QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
