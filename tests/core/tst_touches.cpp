// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConnectedModel.h"
#include "TestPrinters.h"
#include "core/Localized.h"
#include "shared/IntentCenter.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

// Registers Haptics::Pattern with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(amarel::Haptics::Pattern)

// Nudges (named patterns, stored by the relay, acknowledged) and live touches (rate-limited,
// only while the partner is reachable).
class TestTouches : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed once before any test runs, so expected texts such as "Sent" or
    // "Ada sent you a hug" match what the model shows.
    void initTestCase() { installTranslations(); }

    // Each name_data slot builds a table, and QTest runs the matching slot once per row with the
    // columns read by QFETCH.
    void sendNudge_data();
    void sendNudge();
    void heartbeatIntentSendsANudge();
    void receiveNudge_data();
    void receiveNudge();
    void repeatedNudgePlaysAgain();
    void touchRateLimit_data();
    void touchRateLimit();
    void touchRounding_data();
    void touchRounding();
    void touchNeedsAReachablePartner();
    void padStep_data();
    void padStep();
    void receiveTouch_data();
    void receiveTouch();
};

// Each row pairs a connection state with a pattern and the toast expected right after sending. The
// one unconnected row also checks that nothing is played, given to the fallback or stored.
void TestTouches::sendNudge_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<Haptics::Pattern>("pattern");
    QTest::addColumn<QString>("toast");
    QTest::newRow("hug, connected") << true << Haptics::Pattern::hug << "Sent";
    QTest::newRow("kiss, connected") << true << Haptics::Pattern::kiss << "Sent";
    QTest::newRow("heartbeat, connected") << true << Haptics::Pattern::heartbeat << "Sent";
    QTest::newRow("hug, not connected") << false << Haptics::Pattern::hug << "Not connected";
}

void TestTouches::sendNudge() {
    QFETCH(bool, connected);
    QFETCH(Haptics::Pattern, pattern);
    QFETCH(QString, toast);
    ConnectedModel c;
    // start() brings the model up connected. make() only builds it, so the nudge finds no link.
    if (connected)
        QVERIFY(c.start());
    else
        c.f.make();
    c.model().touches().sendNudge(pattern);
    QCOMPARE(c.model().toast(), toast);
    // Without a link the send must not play anything on the engine, must not fall back to the
    // other haptic path, and must leave no note behind.
    if (!connected) {
        QVERIFY(c.f.hapticEngine->played.isEmpty());
        QVERIFY(c.f.hapticFallback->given.isEmpty());
        QVERIFY(c.model().notes().all().isEmpty());
        return;
    }
    // The sender feels a kiss, whatever went out.
    QCOMPARE(c.f.hapticEngine->played,
             QList<HapticPattern>{Haptics::events(Haptics::Pattern::kiss)});
    // settle() must succeed before the outgoing messages are read, or sent() could miss the nudge.
    QVERIFY(c.settle());
    const QList<Msg> sent = c.sent(QStringLiteral("nudge"));
    QCOMPARE(sent.size(), 1);
    // The wire kind is the pattern's raw value. store is true, so the relay keeps the nudge, and
    // the id must pass isWireId.
    QCOMPARE(sent.first().kind, std::optional<QString>(Haptics::rawValue(pattern)));
    QCOMPARE(sent.first().store, std::optional<bool>(true));
    QVERIFY(ConnectedModel::isWireId(sent.first().id.value_or(QString())));
    QVERIFY(c.model().notes().all().isEmpty());
    // The toast goes after its 2.8 s.
    c.f.clock.advance(Milliseconds(2800));
    QVERIFY(c.model().toast().isNull());
}

void TestTouches::heartbeatIntentSendsANudge() {
    ConnectedModel c;
    // Giving make() the process-wide IntentCenter makes the model react to posts on it, which the
    // next post relies on.
    c.f.make(&IntentCenter::instance());
    QVERIFY(c.start());
    IntentCenter::instance().post(QString(amarelSendHeartbeat));
    // QTRY_COMPARE spins the event loop until the count matches, because the posted intent is
    // handled later rather than inside post().
    QTRY_COMPARE(c.sent(QStringLiteral("nudge")).size(), 1);
    QCOMPARE(c.sent(QStringLiteral("nudge")).first().kind,
             std::optional<QString>(QStringLiteral("heartbeat")));
    QCOMPARE(c.model().toast(), QStringLiteral("Sent"));
}

// Columns are the incoming JSON, whether the app goes to the background first, the pattern
// expected to play, the toast, and whether id "N" gets an ack. A "tickle" kind and a capitalised
// "Hug" both fall back to heartbeat, so kind matching is case-sensitive. A message without an id
// is played but not acked.
void TestTouches::receiveNudge_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("background");
    QTest::addColumn<Haptics::Pattern>("played");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acked");
    // This row carries store:true and the kiss row does not, yet both are acked, so the ack does
    // not depend on store.
    QTest::newRow("hug") << QByteArray(R"({"t":"nudge","id":"N","store":true,"kind":"hug"})")
                         << false << Haptics::Pattern::hug << "Ada sent you a hug" << true;
    QTest::newRow("kiss in the background")
        << QByteArray(R"({"t":"nudge","id":"N","kind":"kiss"})") << true << Haptics::Pattern::kiss
        << "Ada sent you a kiss" << true;
    QTest::newRow("connected") << QByteArray(R"({"t":"nudge","id":"N","kind":"connected"})")
                               << false << Haptics::Pattern::connected << "Ada is connected"
                               << true;
    QTest::newRow("unknown kind") << QByteArray(R"({"t":"nudge","id":"N","kind":"tickle"})") << true
                                  << Haptics::Pattern::heartbeat << "Ada sent you a heartbeat"
                                  << true;
    QTest::newRow("kind in other case")
        << QByteArray(R"({"t":"nudge","id":"N","kind":"Hug"})") << false
        << Haptics::Pattern::heartbeat << "Ada sent you a heartbeat" << true;
    QTest::newRow("no kind, no id")
        << QByteArray(R"({"t":"nudge"})") << false << Haptics::Pattern::heartbeat
        << "Ada sent you a heartbeat" << false;
}

void TestTouches::receiveNudge() {
    QFETCH(QByteArray, json);
    QFETCH(bool, background);
    QFETCH(Haptics::Pattern, played);
    QFETCH(QString, text);
    QFETCH(bool, acked);
    ConnectedModel c;
    // The stored partnerName supplies "Ada" for the toast and the notification title. Without it,
    // the toast says "Partner", as repeatedNudgePlaysAgain shows.
    c.f.setStoredPreferences({{"partnerName", "Ada"}});
    QVERIFY(c.start());
    // Moving to the background makes receipt also post a system notification, checked after the
    // early return below.
    if (background)
        c.model().scenePhaseChanged(ScenePhase::background);
    c.send(json);
    QVERIFY(c.settle());
    QCOMPARE(c.f.hapticEngine->played, QList<HapticPattern>{Haptics::events(played)});
    QCOMPARE(c.model().toast(), text);
    QCOMPARE(c.ackCount(QStringLiteral("N")), acked ? 1 : 0);
    // Nudges never become notes, so the list stays empty and the unread count stays at zero.
    QVERIFY(c.model().notes().all().isEmpty());
    QCOMPARE(c.model().notes().unread(), 0);
    if (!background) {
        QVERIFY(c.f.notifications.posted().isEmpty());
        return;
    }
    // In the background exactly one notification is posted. Its title is the partner name and its
    // body repeats the toast.
    QCOMPARE(c.f.notifications.posted().size(), 1);
    QCOMPARE(c.f.notifications.posted().first().title, QStringLiteral("Ada"));
    QCOMPARE(c.f.notifications.posted().first().body, text);
}

// The same id delivered twice is not deduplicated: the pattern plays twice and two acks go out.
void TestTouches::repeatedNudgePlaysAgain() {
    ConnectedModel c;
    QVERIFY(c.start());
    const QByteArray json = R"({"t":"nudge","id":"N","kind":"hug"})";
    c.send(json);
    c.send(json);
    QVERIFY(c.settle());
    QCOMPARE(c.f.hapticEngine->played.size(), 2);
    QCOMPARE(c.ackCount(QStringLiteral("N")), 2);
    QCOMPARE(c.model().toast(), QStringLiteral("Partner sent you a hug"));
}

// Rows model a 50 ms window after the last touch that actually went out. 30 ms and exactly 50 ms
// are dropped, while 51 ms and 60 ms pass.
void TestTouches::touchRateLimit_data() {
    // Each step: milliseconds after the previous step, then "f" when forced.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("sent");
    QTest::newRow("30 ms apart") << QStringList{"0", "30"} << 1;
    QTest::newRow("60 ms apart") << QStringList{"0", "60"} << 2;
    QTest::newRow("exactly 50 ms") << QStringList{"0", "50"} << 1;
    QTest::newRow("51 ms") << QStringList{"0", "51"} << 2;
    // A forced touch ignores the window, so it goes out even 10 ms later, and two forced touches
    // at the same instant both go.
    QTest::newRow("forced 10 ms after") << QStringList{"0", "10 f"} << 2;
    QTest::newRow("forced twice at once") << QStringList{"0 f", "0 f"} << 2;
    // 70 ms after the first, but only 30 after the forced one.
    QTest::newRow("forced delays the next") << QStringList{"0", "40 f", "30"} << 2;
    // The forced one at 40 ms restarts the window: 30 ms later is dropped, 51 ms later is sent.
    QTest::newRow("51 ms after forced") << QStringList{"0", "40 f", "51"} << 3;
    // Dropped touches at 20 ms and 40 ms do not restart the window. The one at 60 ms is 60 ms
    // after the last sent one, so it passes.
    QTest::newRow("dropped ones do not delay")
        << QStringList{"0", "20", "20", "20"} << 2; // 60 ms after the one that went out
}

void TestTouches::touchRateLimit() {
    QFETCH(QStringList, steps);
    ConnectedModel c;
    // startWithPartner() is needed because touches are only sent while the partner is reachable.
    QVERIFY(c.startWithPartner());
    for (const QString& step : steps) {
        const QStringList parts = step.split(u' ');
        // The step's first part is a delta added to the virtual clock before the send. A second
        // part ("f") makes parts.size() > 1, so the touch is forced.
        c.f.clock.advance(Milliseconds(parts.first().toInt()));
        c.model().touches().sendTouch(0.5, 0.5, parts.size() > 1);
    }
    QVERIFY(c.settle());
    QTEST(int(c.sent(QStringLiteral("touch")).size()), "sent");
}

// Values are rounded to two decimals with halves going up: 0.125 becomes 0.13, 0.875 becomes 0.88,
// and 0.001 becomes 0.0.
void TestTouches::touchRounding_data() {
    QTest::addColumn<double>("intensity");
    QTest::addColumn<double>("sharpness");
    QTest::addColumn<double>("i");
    QTest::addColumn<double>("s");
    QTest::newRow("0.456 and 0.5") << 0.456 << 0.5 << 0.46 << 0.5;
    QTest::newRow("half up") << 0.125 << 0.875 << 0.13 << 0.88;
    QTest::newRow("down") << 0.444 << 0.001 << 0.44 << 0.0;
    QTest::newRow("ends") << 1.0 << 0.0 << 1.0 << 0.0;
}

void TestTouches::touchRounding() {
    QFETCH(double, intensity);
    QFETCH(double, sharpness);
    ConnectedModel c;
    QVERIFY(c.startWithPartner());
    c.model().touches().sendTouch(intensity, sharpness, false);
    QVERIFY(c.settle());
    const QList<Msg> sent = c.sent(QStringLiteral("touch"));
    QCOMPARE(sent.size(), 1);
    // value_or(-1) makes a missing field fail the comparison, because every expected value is at
    // least 0.
    QTEST(sent.first().i.value_or(-1), "i");
    QTEST(sent.first().s.value_or(-1), "s");
    // Nothing else goes in a touch.
    Msg bare = sent.first();
    bare.i.reset();
    bare.s.reset();
    QCOMPARE(bare, Msg(QStringLiteral("touch")));
}

// An invalid QVariant means no finger is down yet, so the step starts from the centre. A positive
// dy moves up, toward a smaller y, which is stronger. A positive dx moves right, which is sharper.
void TestTouches::padStep_data() {
    QTest::addColumn<QVariant>("finger");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QPointF>("expected");
    // A pad of 200 x 100: steps of 20 across, 10 down.
    QTest::newRow("none: the centre") << QVariant() << 0 << 0 << QPointF(100, 50);
    QTest::newRow("none, up: stronger from the centre") << QVariant() << 0 << 1 << QPointF(100, 40);
    QTest::newRow("right: sharper") << QVariant(QPointF(100, 50)) << 1 << 0 << QPointF(120, 50);
    QTest::newRow("down: weaker") << QVariant(QPointF(100, 50)) << 0 << -1 << QPointF(100, 60);
    // (13, 47) lies off the 20 x 10 grid. The result (40, 50) shows the point is put on the grid
    // as well as moved one step across.
    QTest::newRow("off a mouse point: onto the grid")
        << QVariant(QPointF(13, 47)) << 1 << 0 << QPointF(40, 50);
    // At the top and left edges the step is clamped, so the point comes back unchanged.
    QTest::newRow("top edge stays") << QVariant(QPointF(100, 0)) << 0 << 1 << QPointF(100, 0);
    QTest::newRow("left edge stays") << QVariant(QPointF(0, 50)) << -1 << 0 << QPointF(0, 50);
}

void TestTouches::padStep() {
    QFETCH(QVariant, finger);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QPointF, expected);
    const QPointF point = Touches::padStep(finger, dx, dy, 200, 100);
    QCOMPARE(point, expected);
    // Each step changes what is sent by a tenth of the range it moves along.
    if (dy != 0 && finger.isValid() && point != finger.toPointF())
        QCOMPARE(Touches::padIntensity(point.y(), 100) -
                     Touches::padIntensity(finger.toPointF().y(), 100),
                 dy * 0.08);
}

void TestTouches::touchNeedsAReachablePartner() {
    ConnectedModel c;
    // start() connects, but without a partner online, so the forced touch and the later unforced
    // one are both refused.
    QVERIFY(c.start()); // connected, partner away
    c.model().touches().sendTouch(0.5, 0.5, true);
    c.f.clock.advance(Milliseconds(100));
    c.model().touches().sendTouch(0.5, 0.5, false);
    QVERIFY(c.settle());
    QVERIFY(c.sent(QStringLiteral("touch")).isEmpty());

    // A touch dropped for that reason does not delay the first one once the partner is there.
    c.send(R"({"t":"welcome","partnerOnline":true})");
    QTRY_VERIFY(c.model().pairing().partnerReachable());
    c.model().touches().sendTouch(0.5, 0.5, false);
    QVERIFY(c.settle());
    QCOMPARE(c.sent(QStringLiteral("touch")).size(), 1);
}

// incoming is the intensity the model exposes after receipt. sends lists the haptic engine's
// recorded ".send" calls with intensity and sharpness offset. The rows fit an offset of s minus
// 0.5, limited to ±0.5: 0.3 gives -0.2, a missing s gives 0, 1 gives 0.5 and -7 gives -0.5.
void TestTouches::receiveTouch_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<float>("incoming");
    QTest::addColumn<QStringList>("sends"); // live player parameters: intensity, sharpness offset
    QTest::newRow("both") << QByteArray(R"({"t":"touch","i":0.8,"s":0.3})") << 0.8f
                          << QStringList{"player1.send 0.8 -0.2"};
    QTest::newRow("no sharpness") << QByteArray(R"({"t":"touch","i":0.6})") << 0.6f
                                  << QStringList{"player1.send 0.6 0"};
    QTest::newRow("integer intensity")
        << QByteArray(R"({"t":"touch","i":1,"s":1})") << 1.0f << QStringList{"player1.send 1 0.5"};
    // Without i, nothing is played, incoming stays 0 and no change signal is emitted.
    QTest::newRow("no intensity") << QByteArray(R"({"t":"touch","s":0.9})") << 0.0f
                                  << QStringList();
    // An intensity of 1e300 is held to 1, the top of the range.
    QTest::newRow("beyond the range") << QByteArray(R"({"t":"touch","i":1e300,"s":-7})") << 1.0f
                                      << QStringList{"player1.send 1 -0.5"};
}

void TestTouches::receiveTouch() {
    QFETCH(QByteArray, json);
    QFETCH(float, incoming);
    QFETCH(QStringList, sends);
    ConnectedModel c;
    QVERIFY(c.start());
    // The spy is attached before sending, so it counts only the emissions this message causes.
    QSignalSpy changed(&c.model().touches(), &Touches::incomingChanged);
    c.send(json);
    QVERIFY(c.settle());
    QCOMPARE(c.model().touches().incoming(), incoming);
    // incomingChanged fires exactly once for each row that carries an intensity, and not at all
    // when incoming stays 0.
    QCOMPARE(changed.count(), incoming == 0.0f ? 0 : 1);
    QCOMPARE(c.f.hapticEngine->calls.filter(QStringLiteral(".send")), sends);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestTouches)
#include "tst_touches.moc"
