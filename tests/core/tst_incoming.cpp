// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConnectedModel.h"
#include "TestPrinters.h"
#include "core/Localized.h"
#include "shared/IntentCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace amarel;

// What the model does with the relay client's reports and with the partner's hello and
// state, and the hello and state it sends.
class TestIncoming : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed once for the class, so toasts here compare as translated text and
    // not as keys.
    void initTestCase() { installTranslations(); }

    void connectionOpenSendsHelloThenState();
    void welcome_data();
    void welcome();
    void presenceOnlineOnlyOnce();
    void renameReachesThePartnerAtOnce();
    void unpairTellsThePartner();
    void partnerEndedThePairing();
    void joinedCodeNobodyOpened_data();
    void joinedCodeNobodyOpened();
    void presenceOffline_data();
    void presenceOffline();
    void hello_data();
    void hello();
    void emptyHelloNameKeepsTheStoredOne();
    void state_data();
    void state();
    void stateFieldsResetWhenAbsent();
    void connectionLossMarksThePartnerOffline();
    void unknownTypesAreIgnored();
    void batteryInState_data();
    void batteryInState();
    void micModeInState();
    void speakerSetterAndIntentSendState();
    void batteryChangesSendState();
    void partnerReachableNeedsConnected();
    void partnerTalking_data();
    void partnerTalking();
    void replacedConnectionIsToldOnce();
    void lockedKeyringDelaysTheConnection();
};

// After the socket opens, hello must be sent before state. The request path carries the stored
// room code. QTRY_VERIFY waits because both messages go out only once the connection is up.
void TestIncoming::connectionOpenSendsHelloThenState() {
    ConnectedModel c;
    QVERIFY(c.start());
    QCOMPARE(c.relay.requestUrls.first().path(), QStringLiteral("/room/ABCD2345/ws"));
    QTRY_VERIFY(c.relay.texts.size() >= 2);
    const auto first = Msg::decode(c.relay.texts.at(0).toUtf8());
    const auto second = Msg::decode(c.relay.texts.at(1).toUtf8());
    QVERIFY(first && second);
    QCOMPARE(first->t, QStringLiteral("hello"));
    QCOMPARE(first->name, std::optional<QString>(QStringLiteral("Me")));
    QCOMPARE(first->tz, std::optional<QString>(QStringLiteral("Europe/Paris")));
    QCOMPARE(second->t, QStringLiteral("state"));
    QCOMPARE(second->mic, std::optional<bool>(false));
    // The state reflects the defaults: microphone off, walkie mode and speaker on.
    QCOMPARE(second->mode, std::optional<QString>(QStringLiteral("walkie")));
    QCOMPARE(second->spk, std::optional<bool>(true));
}

// Only a partnerOnline of true gives Connected. False, an absent field and null all leave the link
// Waiting.
void TestIncoming::welcome_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<LinkState>("link");
    QTest::newRow("partner there")
        << QByteArray(R"({"t":"welcome","partnerOnline":true})") << LinkState::Connected;
    QTest::newRow("partner away") << QByteArray(R"({"t":"welcome","partnerOnline":false})")
                                  << LinkState::Waiting;
    QTest::newRow("flag absent") << QByteArray(R"({"t":"welcome"})") << LinkState::Waiting;
    QTest::newRow("flag null") << QByteArray(R"({"t":"welcome","partnerOnline":null})")
                               << LinkState::Waiting;
}

// Partner online and partnerReachable follow the link: both are true only in the Connected case.
void TestIncoming::welcome() {
    QFETCH(QByteArray, json);
    QFETCH(LinkState, link);
    ConnectedModel c;
    QVERIFY(c.start());
    c.send(json);
    QTRY_COMPARE(c.model().pairing().link(), link);
    QCOMPARE(c.model().pairing().partner().online, link == LinkState::Connected);
    QCOMPARE(c.model().pairing().partnerReachable(), link == LinkState::Connected);
}

// The first online report shows a toast with the stored partner name and sends hello and state
// again. Each count goes from one (sent on opening) to two.
void TestIncoming::presenceOnlineOnlyOnce() {
    ConnectedModel c;
    c.f.setStoredPreferences({{"partnerName", "Ada"}});
    QVERIFY(c.start());
    QTRY_COMPARE(c.sent(QStringLiteral("hello")).size(), 1);
    QSignalSpy toasts(&c.model(), &AppModel::toastChanged);
    c.send(R"({"t":"presence","online":true})");
    QTRY_COMPARE(c.model().pairing().link(), LinkState::Connected);
    QCOMPARE(c.model().toast(), QStringLiteral("Ada is online"));
    QTRY_COMPARE(c.sent(QStringLiteral("hello")).size(), 2);
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 2);

    // A second report while online changes nothing visible and sends nothing.
    c.send(R"({"t":"presence","online":true})");
    // delivered() waits until the second report has been handled, so the counts below are not
    // taken before it arrives.
    QVERIFY(c.delivered());
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(c.sent(QStringLiteral("hello")).size(), 2);
    QCOMPARE(c.sent(QStringLiteral("state")).size(), 2);
}

// A new name is sent in a fresh hello at once, without waiting for a reconnect.
void TestIncoming::renameReachesThePartnerAtOnce() {
    ConnectedModel c;
    QVERIFY(c.start());
    QTRY_COMPARE(c.sent(QStringLiteral("hello")).size(), 1);
    c.model().settings().setMyName(QStringLiteral("Ada Lovelace"));
    QTRY_COMPARE(c.sent(QStringLiteral("hello")).size(), 2);
    QCOMPARE(c.sent(QStringLiteral("hello")).last().name, QStringLiteral("Ada Lovelace"));
    // The same name again is no change.
    c.model().settings().setMyName(QStringLiteral("Ada Lovelace"));
    // settle() lets any message the repeated setter might queue go out before the hello count is
    // checked.
    QVERIFY(c.settle());
    QCOMPARE(c.sent(QStringLiteral("hello")).size(), 2);
}

// Unpairing sends a bye whose id has the wire-id form. isWireId() of an empty string covers a bye
// sent with no id at all.
void TestIncoming::unpairTellsThePartner() {
    ConnectedModel c;
    QVERIFY(c.start());
    c.model().pairing().unpair();
    QTRY_COMPARE(c.sent(QStringLiteral("bye")).size(), 1);
    const Msg bye = c.sent(QStringLiteral("bye")).first();
    QVERIFY(ConnectedModel::isWireId(bye.id.value_or(QString())));
    // Kept by the relay for a partner that is away.
    QCOMPARE(bye.store, std::optional<bool>(true));
}

// A bye from the partner marks the pairing ended and shows a toast with the partner's name. It is
// acknowledged exactly once, and the pairing and earlier notes stay. The ended state is saved as
// the "partnerLeft" flag.
void TestIncoming::partnerEndedThePairing() {
    ConnectedModel c;
    c.f.setStoredPreferences({{"partnerName", "Ada"}});
    QVERIFY(c.start());
    // A note arrives first, so the test can show that the bye keeps it.
    c.send(R"({"t":"note","id":"N1","text":"kept","ts":1700000000})");
    QTRY_COMPARE(c.model().notes().all().size(), 1);
    c.send(R"({"t":"bye","id":"B1","store":true})");
    QTRY_VERIFY(c.model().pairing().ended());
    QCOMPARE(c.model().toast(), QStringLiteral("Ada ended the pairing"));
    QTRY_COMPARE(c.ackCount(QStringLiteral("B1")), 1);
    QVERIFY(c.model().pairing().paired());
    QCOMPARE(c.model().notes().all().size(), 1);
    QCOMPARE(c.f.prefs.flag(QStringLiteral("partnerLeft")), true);

    // A hello in this room means the pairing holds after all (a "bye" the relay made up).
    c.send(R"({"t":"hello","name":"Ada"})");
    QTRY_VERIFY(!c.model().pairing().ended());
    QCOMPARE(c.f.prefs.flag(QStringLiteral("partnerLeft")), false);
}

// Only the joiner (role "b") is told that nobody opened the code. The creator never is.
void TestIncoming::joinedCodeNobodyOpened_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("told");
    QTest::newRow("joiner") << "b" << true;
    QTest::newRow("creator") << "a" << false;
}

// The server address is refused, so no relay ever answers and only the fake clock drives the wait.
void TestIncoming::joinedCodeNobodyOpened() {
    QFETCH(QString, role);
    QFETCH(bool, told);
    // No relay answers: the wait is measured on the clock alone.
    ModelFixture f;
    f.setStoredPreferences(
        {{"code", "ABCD2345"}, {"role", role}, {"server", "http://127.0.0.1:9"}});
    AppModel& m = f.make();
    m.start();
    // At 119 000 ms the hint is still off. One more millisecond reaches 120 000 ms, where the
    // joiner's hint turns on.
    f.clock.advance(Milliseconds(119'000));
    QVERIFY(!m.pairing().codeUnanswered());
    f.clock.advance(Milliseconds(1'000));
    QCOMPARE(m.pairing().codeUnanswered(), told);
    // The partner appears: the hint goes.
    Msg presence(MsgType::presence);
    presence.online = true;
    // The presence is given through the RelayClientDelegate interface directly, since no socket
    // carries it here.
    static_cast<RelayClientDelegate&>(m).relayReceived(presence);
    QVERIFY(!m.pairing().codeUnanswered());
}

// A toast appears only when the partner was online. A presence with no "online" field counts as
// offline.
void TestIncoming::presenceOffline_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("presence");
    QTest::addColumn<QString>("toast");
    QTest::newRow("was online") << QByteArray(R"({"t":"welcome","partnerOnline":true})")
                                << QByteArray(R"({"t":"presence","online":false})")
                                << QStringLiteral("Partner went offline");
    QTest::newRow("online absent")
        << QByteArray(R"({"t":"welcome","partnerOnline":true})")
        << QByteArray(R"({"t":"presence"})") << QStringLiteral("Partner went offline");
    QTest::newRow("was not online")
        << QByteArray(R"({"t":"welcome","partnerOnline":false})")
        << QByteArray(R"({"t":"presence","online":false})") << QString();
}

// When a toast is expected, a state first makes the partner talking with an open microphone, so
// the reset of those flags can be seen. Going offline must clear every flag, return the link to
// Waiting and leave talk unlocked.
void TestIncoming::presenceOffline() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, presence);
    QFETCH(QString, toast);
    ConnectedModel c;
    QVERIFY(c.start());
    c.send(before);
    if (!toast.isNull()) {
        c.send(R"({"t":"state","mic":true,"open":true,"mode":"together"})");
        QTRY_VERIFY(c.model().pairing().partner().talking);
    }
    QTRY_COMPARE(c.model().pairing().link(),
                 toast.isNull() ? LinkState::Waiting : LinkState::Connected);
    c.send(presence);
    QVERIFY(c.delivered());
    QVERIFY(!c.model().pairing().partner().talking);
    QVERIFY(!c.model().pairing().partner().online);
    QVERIFY(!c.model().pairing().partner().openMic);
    QCOMPARE(c.model().pairing().link(), LinkState::Waiting);
    QCOMPARE(c.model().toast(), toast);
    // QCOMPARE treats a null and an empty QString as equal, so null-ness is checked separately to
    // tell "no toast" from an empty one.
    QCOMPARE(c.model().toast().isNull(), toast.isNull());
    QVERIFY(!c.model().talk().locked());
}

// Names are cut to 24 characters, and an emoji counts as one character and is kept or dropped
// whole. In the 23-x row the emoji is the 24th character, so it stays and the final "z" goes.
// Names are also capped at 256 bytes. Zones are kept only when they fit 64 bytes and the accepted
// characters, and an empty zone is kept as empty.
void TestIncoming::hello_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    // A valid but empty QVariant string means an empty zone is expected, which differs from no
    // zone at all.
    QTest::addColumn<QVariant>("tz"); // invalid: none
    QTest::newRow("name and zone")
        << QByteArray(R"({"t":"hello","name":"Ada","tz":"Asia/Tokyo"})") << QStringLiteral("Ada")
        << QVariant(QStringLiteral("Asia/Tokyo"));
    QTest::newRow("40 characters")
        << QByteArray(R"({"t":"hello","name":"abcdefghijklmnopqrstuvwxyz0123456789ABCD"})")
        << QStringLiteral("abcdefghijklmnopqrstuvwx") << QVariant();
    QTest::newRow("emoji are one character each")
        << QByteArray("{\"t\":\"hello\",\"name\":\"" + QString(24, QChar(u'x')).toUtf8() +
                      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\"}")
        << QString(24, QChar(u'x')) << QVariant();
    QTest::newRow("emoji not split")
        << QByteArray("{\"t\":\"hello\",\"name\":\"" + QString(23, QChar(u'x')).toUtf8() +
                      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDz\"}")
        << QString(23, QChar(u'x')) + QStringLiteral("👍🏽") << QVariant();
    QTest::newRow("empty zone is kept") << QByteArray(R"({"t":"hello","name":"Ada","tz":""})")
                                        << QStringLiteral("Ada") << QVariant(QString(""));
    // A null zone leaves the field out entirely, unlike an empty zone, which is sent as "".
    const auto hello = [](const QString& name, const QString& tz) {
        QJsonObject o{{"t", "hello"}, {"name", name}};
        if (!tz.isNull())
            o.insert("tz", tz);
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    };
    const QString acute(1, QChar(0x0301)); // two bytes of UTF-8
    // One character of 400 001 bytes: cut between code points, the letter and 127 marks.
    QTest::newRow("one character of 200000 marks") << hello("a" + acute.repeated(200000), QString())
                                                   << "a" + acute.repeated(127) << QVariant();
    // 24 characters of 41 bytes each: only whole characters, six of them, within 256 bytes.
    const QString heavy = "x" + acute.repeated(20);
    QTest::newRow("24 heavy characters")
        << hello(heavy.repeated(24), QString()) << heavy.repeated(6) << QVariant();
    // 18 bytes of prefix plus 46 letters make exactly 64 bytes, and the next row adds one to reach
    // 65.
    const QString zone64 = QStringLiteral("America/Argentina/") + QString(46, QChar(u'x'));
    QTest::newRow("zone of 64 bytes") << hello("Ada", zone64) << "Ada" << QVariant(zone64);
    QTest::newRow("zone of 65 bytes ignored") << hello("Ada", zone64 + "x") << "Ada" << QVariant();
    QTest::newRow("zone with signs and digits")
        << hello("Ada", "Etc/GMT+5") << "Ada" << QVariant(QStringLiteral("Etc/GMT+5"));
    QTest::newRow("zone outside the alphabet ignored")
        << hello("Ada", "../Europe/Paris") << "Ada" << QVariant();
    QTest::newRow("zone of 1 MB ignored")
        << hello("Ada", QString(1 << 20, QChar(u'z'))) << "Ada" << QVariant();
}

// One hello makes the partner online and the link Connected. The trimmed name is saved as
// "partnerName". The zone, when accepted, goes both to the partner and to "partnerTZ", or to
// neither.
void TestIncoming::hello() {
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QVariant, tz);
    ConnectedModel c;
    QVERIFY(c.start());
    QSignalSpy names(&c.model().pairing(), &Pairing::partnerChanged);
    c.send(json);
    QTRY_COMPARE(c.model().pairing().partner().name, name);
    QVERIFY(c.model().pairing().partner().online);
    QCOMPARE(c.model().pairing().link(), LinkState::Connected);
    QCOMPARE(c.f.prefs.string(QStringLiteral("partnerName")), std::optional<QString>(name));
    QCOMPARE(c.model().pairing().partner().tz.has_value(), tz.isValid());
    QCOMPARE(c.f.prefs.string(QStringLiteral("partnerTZ")).has_value(), tz.isValid());
    if (tz.isValid()) {
        QCOMPARE(*c.model().pairing().partner().tz, tz.toString());
        QCOMPARE(*c.f.prefs.string(QStringLiteral("partnerTZ")), tz.toString());
    }
}

// An empty name and a missing name both keep the stored name, both in memory and in the
// preferences, while still marking the link Connected.
void TestIncoming::emptyHelloNameKeepsTheStoredOne() {
    ConnectedModel c;
    c.f.setStoredPreferences({{"partnerName", "Ada"}});
    QVERIFY(c.start());
    c.send(R"({"t":"hello","name":""})");
    c.send(R"({"t":"hello"})");
    QVERIFY(c.delivered());
    QCOMPARE(c.model().pairing().link(), LinkState::Connected);
    QCOMPARE(c.model().pairing().partner().name, QStringLiteral("Ada"));
    QCOMPARE(c.f.prefs.string(QStringLiteral("partnerName")),
             std::optional<QString>(QStringLiteral("Ada")));
}

// describe() prints every partner field. The "nothing" row gives each field's default when it is
// absent. Mode and mic-mode names that are unknown or differ in case fall back to those defaults.
// A fractional expiry gives the same time as its whole-second value.
void TestIncoming::state_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("everything")
        << QByteArray(
               R"({"t":"state","mic":true,"open":true,"mode":"together","spk":false,"battery":85,"charging":true,"micMode":"voiceIsolation","exp":1798761600})")
        << QStringLiteral(
               "online=true talking=true open-mic=true mode=together speaker=false battery=85 "
               "charging=true mic-mode=voiceIsolation expires=2027-01-01T00:00:00Z");
    QTest::newRow("nothing")
        << QByteArray(R"({"t":"state"})")
        << QStringLiteral("online=true talking=false open-mic=false mode=walkie speaker=true "
                          "battery=none charging=false mic-mode=none expires=none");
    QTest::newRow("unknown mode and mic mode")
        << QByteArray(R"({"t":"state","mode":"Together","micMode":"wide","spk":true})")
        << QStringLiteral("online=true talking=false open-mic=false mode=walkie speaker=true "
                          "battery=none charging=false mic-mode=none expires=none");
    QTest::newRow("fractional expiry")
        << QByteArray(R"({"t":"state","exp":1798761600.25})")
        << QStringLiteral("online=true talking=false open-mic=false mode=walkie speaker=true "
                          "battery=none charging=false mic-mode=none expires=2027-01-01T00:00:00Z");
}

// Any state marks the partner online and the link Connected, even without an earlier welcome.
void TestIncoming::state() {
    QFETCH(QByteArray, json);
    ConnectedModel c;
    QVERIFY(c.start());
    QSignalSpy received(&c.model().pairing(), &Pairing::partnerStateReceived);
    c.send(json);
    QTRY_COMPARE(received.count(), 1);
    QTEST(describe(c.model().pairing().partner()), "expected");
    QCOMPARE(c.model().pairing().link(), LinkState::Connected);
}

// A second, empty state resets every state field to its default. Only the name and zone from the
// preferences and the online flag stay, so the result equals a PartnerInfo with just those three
// set.
void TestIncoming::stateFieldsResetWhenAbsent() {
    ConnectedModel c;
    c.f.setStoredPreferences({{"partnerName", "Ada"}, {"partnerTZ", "Asia/Tokyo"}});
    QVERIFY(c.start());
    QSignalSpy received(&c.model().pairing(), &Pairing::partnerStateReceived);
    c.send(
        R"({"t":"state","mic":true,"open":true,"mode":"together","spk":false,"battery":85,"charging":true,"micMode":"standard","exp":5})");
    c.send(R"({"t":"state"})");
    QTRY_COMPARE(received.count(), 2);
    PartnerInfo expected;
    expected.name = QStringLiteral("Ada");
    expected.tz = QStringLiteral("Asia/Tokyo");
    expected.online = true;
    QCOMPARE(c.model().pairing().partner(), expected);
}

// With reconnects refused, the link drops to Connecting and the partner turns offline and silent.
// Unlike an offline presence, losing the connection shows no toast.
void TestIncoming::connectionLossMarksThePartnerOffline() {
    ConnectedModel c;
    QVERIFY(c.start());
    c.send(R"({"t":"welcome","partnerOnline":true})");
    c.send(R"({"t":"state","mic":true})");
    QTRY_VERIFY(c.model().pairing().partner().talking);
    QSignalSpy toasts(&c.model(), &AppModel::toastChanged);
    c.relay.setMode(ScriptedRelay::Mode::Refuse);
    c.relay.last()->close();
    QTRY_COMPARE(c.model().pairing().link(), LinkState::Connecting);
    QVERIFY(!c.model().pairing().partner().online);
    QVERIFY(!c.model().pairing().partner().talking);
    QCOMPARE(toasts.count(), 0);
}

// A type the model does not know, and a known type spelled in another case, are both dropped.
// Neither changes the partner, and the link stays Waiting.
void TestIncoming::unknownTypesAreIgnored() {
    ConnectedModel c;
    QVERIFY(c.start());
    QSignalSpy partner(&c.model().pairing(), &Pairing::partnerChanged);
    c.send(R"({"t":"pttToken","text":"00"})");
    c.send(R"({"t":"Welcome","partnerOnline":true})");
    QVERIFY(c.delivered());
    QCOMPARE(partner.count(), 0);
    QCOMPARE(c.model().pairing().link(), LinkState::Waiting);
}

// The level fraction becomes a whole percent with halves rounding up: 0.125 gives 13, 0.994 gives
// 99 and 0.995 gives 100. Charging is reported for both the charging and the full state. The
// unknown row sends no battery field at all.
void TestIncoming::batteryInState_data() {
    QTest::addColumn<double>("level");
    QTest::addColumn<Battery::State>("state");
    QTest::addColumn<QVariant>("battery"); // invalid: absent
    QTest::addColumn<bool>("charging");
    QTest::newRow("0.125 rounds up") << 0.125 << Battery::State::unplugged << QVariant(13) << false;
    QTest::newRow("0.994") << 0.994 << Battery::State::charging << QVariant(99) << true;
    QTest::newRow("0.995") << 0.995 << Battery::State::full << QVariant(100) << true;
    QTest::newRow("empty") << 0.0 << Battery::State::unplugged << QVariant(0) << false;
    QTest::newRow("unknown") << -1.0 << Battery::State::unknown << QVariant() << false;
}

void TestIncoming::batteryInState() {
    QFETCH(double, level);
    QFETCH(Battery::State, state);
    QFETCH(QVariant, battery);
    ModelFixture f;
    f.battery.setMonitoringEnabled(true);
    f.battery.setLevel(level);
    f.battery.setState(state);
    // stateMessage() is read straight from an unconnected model, so nothing in the check depends
    // on the relay. Open is false and no expiry is set.
    const Msg msg = f.make().stateMessage();
    QCOMPARE(msg.battery.has_value(), battery.isValid());
    if (battery.isValid())
        QCOMPARE(*msg.battery, battery.toLongLong());
    QTEST(msg.charging.value_or(false), "charging");
    QCOMPARE(msg.open, std::optional<bool>(false));
    QVERIFY(!msg.exp);
}

// The state carries the desired mic mode, which is wideSpectrum when nothing is stored.
void TestIncoming::micModeInState() {
    ModelFixture f;
    f.setStoredPreferences({{"micMode", "voiceIsolation"}});
    QCOMPARE(f.make().stateMessage().micMode,
             std::optional<QString>(QStringLiteral("voiceIsolation")));
    ModelFixture none;
    QCOMPARE(none.make().stateMessage().micMode,
             std::optional<QString>(QStringLiteral("wideSpectrum")));
}

void TestIncoming::speakerSetterAndIntentSendState() {
    ConnectedModel c;
    // The model listens to the shared IntentCenter, so an intent posted to it reaches this model.
    QVERIFY(c.start(&IntentCenter::instance()));
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 1);
    c.model().settings().setSpeakerOn(false);
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 2);
    QCOMPARE(c.sent(QStringLiteral("state")).last().spk, std::optional<bool>(false));

    // The toggle intent flips the speaker back on, sends a third state and saves the new value,
    // just as the setter does.
    IntentCenter::instance().post(QString(amarelToggleSpeaker));
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 3);
    QCOMPARE(c.sent(QStringLiteral("state")).last().spk, std::optional<bool>(true));
    QVERIFY(c.model().settings().speakerOn());
    QCOMPARE(c.f.prefs.boolean(QStringLiteral("speaker")), std::optional<bool>(true));
}

// A level change and a state change each send one state message.
void TestIncoming::batteryChangesSendState() {
    ConnectedModel c;
    QVERIFY(c.start());
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 1);
    c.f.battery.setLevel(0.5);
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 2);
    QCOMPARE(c.sent(QStringLiteral("state")).last().battery, std::optional<qint64>(50));
    c.f.battery.setState(Battery::State::charging);
    QTRY_COMPARE(c.sent(QStringLiteral("state")).size(), 3);
    QCOMPARE(c.sent(QStringLiteral("state")).last().charging, std::optional<bool>(true));
}

// Reachable needs a Connected link. Unpairing drops the link to Offline at once, so reachability
// is false without any event-loop turn.
void TestIncoming::partnerReachableNeedsConnected() {
    ConnectedModel c;
    QVERIFY(c.start());
    QVERIFY(!c.model().pairing().partnerReachable());
    c.send(R"({"t":"welcome","partnerOnline":true})");
    QTRY_VERIFY(c.model().pairing().partnerReachable());
    c.model().pairing().unpair();
    QVERIFY(!c.model().pairing().partnerReachable());
    QCOMPARE(c.model().pairing().link(), LinkState::Offline);
}

// The relay closes with code 4000 and the reason "replaced" twice in a row. The model reconnects
// each time but shows the open-elsewhere toast only once in total.
void TestIncoming::replacedConnectionIsToldOnce() {
    ConnectedModel c;
    QVERIFY(c.start());
    QStringList toasts;
    connect(&c.model(), &AppModel::toastChanged, this, [&] {
        if (!c.model().toast().isNull())
            toasts.append(c.model().toast());
    });
    for (int delay : {1000, 2000}) {
        const qsizetype sockets = c.relay.sockets.size();
        c.relay.last()->close(QWebSocketProtocol::CloseCode(4000), QStringLiteral("replaced"));
        QVERIFY(c.linkBecomes(LinkState::Connecting));
        // The fake clock is advanced 1000 ms, then 2000 ms, before a new socket is expected.
        // QTRY_COMPARE_WITH_TIMEOUT then gives the real connection up to 10 s.
        c.f.clock.advance(Milliseconds(delay));
        QTRY_COMPARE_WITH_TIMEOUT(c.relay.sockets.size(), sockets + 1, 10000);
        QVERIFY(c.linkBecomes(LinkState::Waiting));
    }
    QCOMPARE(toasts, QStringList{localized("toast.openElsewhere")});
}

// While the secret store is unavailable, the model never opens a connection. It reads the secret
// again on a back-off, and the keyring toast appears only once.
void TestIncoming::lockedKeyringDelaysTheConnection() {
    ConnectedModel c;
    c.f.secrets.items.insert(QStringLiteral("secret"), QStringLiteral("S3CR3T"));
    c.f.secrets.unavailable = true;
    QStringList toasts;
    // The model is made before launch so the toast listener is attached before start() can show
    // anything.
    c.f.make();
    connect(&c.model(), &AppModel::toastChanged, this, [&] {
        if (!c.model().toast().isNull())
            toasts.append(c.model().toast());
    });
    c.launch();
    QCOMPARE(c.model().pairing().link(), LinkState::Connecting);
    // Read again with the back-off, never connecting without the secret.
    for (int delay : {1000, 2000, 4000}) {
        const int reads = c.f.secrets.reads;
        // Advancing to one millisecond short of each delay and then the last millisecond pins each
        // retry to exactly 1000, 2000 and 4000 ms after the one before.
        c.f.clock.advance(Milliseconds(delay - 1));
        QCOMPARE(c.f.secrets.reads, reads);
        c.f.clock.advance(Milliseconds(1));
        QCOMPARE(c.f.secrets.reads, reads + 1);
    }
    QCOMPARE(c.f.relay->openAttempts(), 0);
    QCOMPARE(toasts, QStringList{localized("toast.keyringLocked")});

    c.f.secrets.unavailable = false;
    // After the 4000 ms retry, the next read comes 8000 ms later. It now succeeds, the single
    // connection carries the secret as a query item, and no second toast appears.
    c.f.clock.advance(Milliseconds(8000));
    QVERIFY(c.linkBecomes(LinkState::Waiting));
    QCOMPARE(c.relay.requestUrls.size(), 1);
    QCOMPARE(QUrlQuery(c.relay.requestUrls.first()).queryItemValue(QStringLiteral("secret")),
             QStringLiteral("S3CR3T"));
    QCOMPARE(toasts, QStringList{localized("toast.keyringLocked")});
}

// One reading of the partner talking: its state says so over a link that is up. A walkie turn
// is that in walkie mode; an open microphone in together mode talks but takes no turn.
void TestIncoming::partnerTalking_data() {
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<bool>("talking");
    QTest::addColumn<bool>("turn");
    QTest::newRow("silent") << QByteArrayList{R"({"t":"state","mic":false,"mode":"walkie"})"}
                            << false << false;
    QTest::newRow("walkie turn") << QByteArrayList{R"({"t":"state","mic":true,"mode":"walkie"})"}
                                 << true << true;
    QTest::newRow("open microphone together")
        << QByteArrayList{R"({"t":"state","mic":true,"open":true,"mode":"together"})"} << true
        << false;
    QTest::newRow("partner left while talking")
        << QByteArrayList{R"({"t":"state","mic":true,"mode":"walkie"})",
                          R"({"t":"presence","online":false})"}
        << false << false;
    QTest::newRow("talking again after coming back")
        << QByteArrayList{R"({"t":"presence","online":false})", R"({"t":"presence","online":true})",
                          R"({"t":"state","mic":true,"mode":"walkie"})"}
        << true << true;
}

// A welcome first puts the link up. The final reading is then checked through the getters and
// through the "partnerTalking" property, which must agree.
void TestIncoming::partnerTalking() {
    QFETCH(QByteArrayList, messages);
    QFETCH(bool, talking);
    QFETCH(bool, turn);
    ConnectedModel c;
    QVERIFY(c.start());
    c.send(R"({"t":"welcome","partnerOnline":true})");
    QSignalSpy changed(&c.model().pairing(), &Pairing::partnerTalkingChanged);
    for (const QByteArray& json : messages)
        c.send(json);
    QVERIFY(c.delivered());
    QCOMPARE(c.model().pairing().partnerTalking(), talking);
    QCOMPARE(c.model().pairing().partnerTakesTurn(), turn);
    QCOMPARE(c.model().pairing().property("partnerTalking"), QVariant(talking));
    // Told whenever the reading ends up other than before.
    if (talking || turn)
        QVERIFY(changed.count() >= 1);
}

QTEST_GUILESS_MAIN(TestIncoming)
#include "tst_incoming.moc"
