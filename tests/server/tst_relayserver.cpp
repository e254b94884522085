// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

#include "server/Session.h"

#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

// Tests RelayServer in process through RelayFixture, which starts a server with a Config and
// exposes its store, its rooms and a test clock. Clients connect to /room/<code>/ws with a role of
// a or b and a 64-digit hex secret. The first secret used for a role is bound to it. The tests
// cover address checks and HTTP status codes, secret binding, welcome and presence messages, and
// unchanged forwarding. They also check that notes flagged for storage are kept for an absent
// partner, answered with "stored", and redelivered until acknowledged, within limits on count,
// age, message size and queue bytes. Idle timeouts and shutdown are tested too, and smallQueues
// lowers the queue limits so that overflow is reached quickly.
const QString kCode = QStringLiteral("ABCD2345");
const QByteArray kSecretA = secretOf('a');
const QByteArray kSecretB = secretOf('b');

// Limits a member's queue to one maximum-size message and its audio to 64 KiB.
RelayServer::Config smallQueues() {
    RelayServer::Config config;
    config.queue.maxBytes = kMaxMessageBytes;
    config.queue.maxAudioBytes = 64 * 1024;
    return config;
}

} // namespace

class TestRelayServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesOtherAddresses_data();
    void refusesOtherAddresses();
    void acceptsCodesTheProgramSends_data();
    void acceptsCodesTheProgramSends();
    void bindsTheFirstSecret();
    void wrongSecretRefusedAfterRestart();
    void welcomeAndPresence_data();
    void welcomeAndPresence();
    void newerConnectionReplacesOlder();
    void forwardsUnchanged_data();
    void forwardsUnchanged();
    void dropsWhilePartnerAway();
    void answersPing();
    void keepsForAbsentMember();
    void redeliversUntilAcknowledged();
    void keepsADuplicateIdOnce();
    void deliversABacklogLargerThanTheQueue();
    void keepsWithinRoomCount();
    void expiresByAge_data();
    void expiresByAge();
    void acceptsFourMebibytes_data();
    void acceptsFourMebibytes();
    void slowReaderStaysBounded();
    void textNeverDroppedSilently();
    void closesSilentConnections();
    void stopClosesMembersAndKeepsMessages();
};

// Each row pairs a raw HTTP request with the status the relay must answer: 404 when the path is
// not /room/<code>/ws, 400 for a bad query, code or missing upgrade headers, 431 for a request
// head that is too large, and 405 for another method.
void TestRelayServer::refusesOtherAddresses_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    const QByteArray s = kSecretA;
    auto upgrade = [](const QByteArray& target) { return upgradeRequest(target); };
    QTest::newRow("root") << upgrade("/") << 404;
    QTest::newRow("other path") << upgrade("/rooms/ABCD2345/ws?role=a&secret=" + s) << 404;
    QTest::newRow("no ws suffix") << upgrade("/room/ABCD2345?role=a&secret=" + s) << 404;
    QTest::newRow("extra segment") << upgrade("/room/AB/CD/ws?role=a&secret=" + s) << 404;
    QTest::newRow("empty code") << upgrade("/room//ws?role=a&secret=" + s) << 404;
    QTest::newRow("no query") << upgrade("/room/ABCD2345/ws") << 400;
    QTest::newRow("role c") << upgrade("/room/ABCD2345/ws?role=c&secret=" + s) << 400;
    QTest::newRow("role missing") << upgrade("/room/ABCD2345/ws?secret=" + s) << 400;
    QTest::newRow("role twice") << upgrade("/room/ABCD2345/ws?role=a&role=b&secret=" + s) << 400;
    QTest::newRow("secret missing") << upgrade("/room/ABCD2345/ws?role=a") << 400;
    // The secret must be exactly 64 hex digits: 63 and 65 characters are both refused.
    QTest::newRow("secret short") << upgrade("/room/ABCD2345/ws?role=a&secret=" + s.left(63))
                                  << 400;
    QTest::newRow("secret long") << upgrade("/room/ABCD2345/ws?role=a&secret=" + s + "a") << 400;
    QTest::newRow("secret not hex")
        << upgrade("/room/ABCD2345/ws?role=a&secret=" + QByteArray(64, 'g')) << 400;
    QTest::newRow("unknown key") << upgrade("/room/ABCD2345/ws?role=a&secret=" + s + "&x=1") << 400;
    // 65 characters is one more than the 64-character code accepted in
    // acceptsCodesTheProgramSends.
    QTest::newRow("code too long")
        << upgrade("/room/" + QByteArray(65, 'A') + "/ws?role=a&secret=" + s) << 400;
    // A percent escape must be valid hex and must decode to UTF-8.
    QTest::newRow("bad escape") << upgrade("/room/AB%ZZ/ws?role=a&secret=" + s) << 400;
    QTest::newRow("not utf-8") << upgrade("/room/AB%FF/ws?role=a&secret=" + s) << 400;
    QTest::newRow("no upgrade headers")
        << upgradeRequest("/room/ABCD2345/ws?role=a&secret=" + s, {}, false) << 400;
    QTest::newRow("head too large")
        << upgradeRequest("/room/ABCD2345/ws?role=a&secret=" + s,
                          "X-Padding: " + QByteArray(9000, 'p') + "\r\n")
        << 431;
    QTest::newRow("post")
        << QByteArray(upgrade("/room/ABCD2345/ws?role=a&secret=" + s)).replace(0, 3, "POST") << 405;
}

void TestRelayServer::refusesOtherAddresses() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    RelayFixture relay;
    QVERIFY(relay.start());
    const RawResponse response = rawExchange(relay.port(), request);
    QCOMPARE(response.status, status);
    // Nothing but the status and its headers: no room data.
    QVERIFY(response.bytes.endsWith("Content-Length: 0\r\n\r\n") ||
            response.bytes.endsWith("\r\n\r\n"));
    QVERIFY(!response.bytes.contains("welcome"));
    // A refused request creates no room.
    QCOMPARE(relay.server().rooms().roomCount(), 0);
    // A refused request binds nothing: another secret may still take the role.
    TestClient client;
    QVERIFY(client.join(relay.url(kCode, 'a', kSecretB)));
}

// Codes may use letters of any script, up to 64 characters; the ambiguous-letters row uses letters
// that look like digits.
void TestRelayServer::acceptsCodesTheProgramSends_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("latin") << QStringLiteral("ABCD2345");
    QTest::newRow("ambiguous letters") << QStringLiteral("0O1IL000");
    QTest::newRow("greek") << QStringLiteral("ΑΒΓΔ2345");
    QTest::newRow("cyrillic") << QStringLiteral("ЖЗИЙ6789");
    QTest::newRow("han") << QStringLiteral("中文字符1234");
    QTest::newRow("sixty-four") << QString(64, QLatin1Char('X'));
}

void TestRelayServer::acceptsCodesTheProgramSends() {
    QFETCH(QString, code);
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(code, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(code, 'b', kSecretB)));
    QVERIFY(relay.server().member(code, 'a'));
    QVERIFY(relay.server().member(code, 'b'));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("hi")));
    QVERIFY(b.waitForTexts(2));
    QCOMPARE(b.msg(1)->text, QStringLiteral("hi"));
}

void TestRelayServer::bindsTheFirstSecret() {
    RelayFixture relay;
    QVERIFY(relay.start());
    const QByteArray target = "/room/" + kCode.toUtf8() + "/ws?role=a&secret=";
    TestClient first;
    QVERIFY(first.join(relay.url(kCode, 'a', kSecretA)));
    // The store keeps a 32-byte digest for the role instead of the secret.
    QCOMPARE(relay.store().boundDigest(kCode, 'a')->size(), 32);
    // The clear secret is nowhere in the store.
    QVERIFY(!relay.store().boundDigest(kCode, 'a')->contains(kSecretA.left(16)));

    // A different secret for the bound role is refused with 403 before any upgrade, so no welcome
    // is sent.
    const RawResponse wrong = rawExchange(relay.port(), upgradeRequest(target + kSecretB));
    QCOMPARE(wrong.status, 403);
    QVERIFY(!wrong.bytes.contains("welcome"));
    TestClient intruder;
    QVERIFY(!intruder.open(relay.url(kCode, 'a', kSecretB)));
    // The bound member was not disturbed; the other role is still free.
    QVERIFY(first.sync());
    QCOMPARE(first.types(), QStringList{QStringLiteral("welcome")});
    // 101 means the upgrade succeeded: secrets are bound per role, so role b can still take the
    // secret used by role a.
    QCOMPARE(rawExchange(relay.port(), upgradeRequest("/room/" + kCode.toUtf8() +
                                                      "/ws?role=b&secret=" + kSecretA))
                 .status,
             101);
    // The program sends its secret in upper case; the binding is on the value.
    TestClient again;
    QVERIFY(again.join(relay.url(kCode, 'a', kSecretA.toUpper())));
}

void TestRelayServer::wrongSecretRefusedAfterRestart() {
    RelayFixture relay;
    QVERIFY(relay.start());
    {
        // The first member disconnects at the end of this scope, before the restart.
        TestClient first;
        QVERIFY(first.join(relay.url(kCode, 'b', kSecretB)));
    }
    QVERIFY(relay.restart());
    const RawResponse wrong = rawExchange(
        relay.port(), upgradeRequest("/room/" + kCode.toUtf8() + "/ws?role=b&secret=" + kSecretA));
    QCOMPARE(wrong.status, 403);
    TestClient right;
    QVERIFY(right.join(relay.url(kCode, 'b', kSecretB)));
}

void TestRelayServer::welcomeAndPresence_data() {
    QTest::addColumn<char>("firstRole");
    QTest::newRow("a first") << 'a';
    QTest::newRow("b first") << 'b';
}

void TestRelayServer::welcomeAndPresence() {
    QFETCH(char, firstRole);
    const char secondRole = firstRole == 'a' ? 'b' : 'a';
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient first, second;
    QVERIFY(first.join(relay.url(kCode, firstRole, secretOf(firstRole))));
    QCOMPARE(first.msg(0)->t, QStringLiteral("welcome"));
    // The first member is told its partner is offline, and later gets presence messages as the
    // partner comes and goes.
    QCOMPARE(first.msg(0)->partnerOnline, false);

    QVERIFY(second.join(relay.url(kCode, secondRole, secretOf(secondRole))));
    QCOMPARE(second.msg(0)->t, QStringLiteral("welcome"));
    QCOMPARE(second.msg(0)->partnerOnline, true);
    QVERIFY(first.waitForTexts(2));
    QCOMPARE(first.msg(1)->t, QStringLiteral("presence"));
    QCOMPARE(first.msg(1)->online, true);

    second.close();
    QVERIFY(first.waitForTexts(3));
    QCOMPARE(first.msg(2)->t, QStringLiteral("presence"));
    QCOMPARE(first.msg(2)->online, false);
    // Removing the member from the server happens after the close, so the test polls for it.
    QVERIFY(spinUntil([&] { return bool(!relay.server().member(kCode, secondRole)); }));

    // Another room is not told anything.
    TestClient stranger;
    QVERIFY(stranger.join(relay.url(QStringLiteral("ZZZZ9999"), 'a', kSecretA)));
    QVERIFY(first.sync());
    // A member joining a different room sends nothing into this room: the first member still has
    // three texts.
    QCOMPARE(first.texts.size(), 3);
}

void TestRelayServer::newerConnectionReplacesOlder() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient older, partner, newer;
    QVERIFY(older.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(partner.join(relay.url(kCode, 'b', kSecretB)));
    // Two texts: the welcome and the presence message saying the partner is online.
    QVERIFY(older.waitForTexts(2)); // presence online

    QVERIFY(newer.join(relay.url(kCode, 'a', kSecretA)));
    QCOMPARE(newer.msg(0)->t, QStringLiteral("welcome"));
    QCOMPARE(newer.msg(0)->partnerOnline, true);
    QVERIFY(older.waitClosed());
    // 4000 is a close code from the range WebSocket leaves to applications; the older connection
    // gets it when a newer one takes its role.
    QCOMPARE(older.closeCode, 4000);

    // The partner saw no presence change, and now talks to the newer connection.
    newer.sendText(QByteArrayLiteral("{\"t\":\"hello\",\"name\":\"A\"}"));
    QVERIFY(partner.waitForTexts(2));
    QCOMPARE(partner.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("hello")}));
    partner.sendBinary(QByteArray("\xA1\x01\x00\x07", 4));
    QVERIFY(newer.waitForBinaries(1));
    // Frames from the partner reach only the newer connection.
    QCOMPARE(older.binaries.size(), 0);
    QCOMPARE(relay.server().member(kCode, 'a')->isOpen(), true);
}

// Each row gives the frame kind, its payload and the sending role; JSON, invalid JSON, a ping word
// inside JSON and arbitrary bytes all arrive unchanged.
void TestRelayServer::forwardsUnchanged_data() {
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<char>("from");
    QTest::newRow("state a to b")
        << false << QByteArray("{\"t\":\"state\",\"mic\":true,\"battery\":80, \"x\":[1,2]}") << 'a';
    QTest::newRow("hello b to a") << false << QByteArray("{\"name\":\"Zoë 😀\",\"t\":\"hello\"}")
                                  << 'b';
    QTest::newRow("not a message") << false << QByteArray("hello there") << 'a';
    QTest::newRow("ping inside json") << false << QByteArray("{\"t\":\"ping\"}") << 'b';
    QTest::newRow("audio frame") << true << QByteArray("\xA1\x01\x01\x02\x00\x02\xAA\xBB", 8)
                                 << 'a';
    QTest::newRow("arbitrary bytes") << true << QByteArray(250, '\0') << 'b';
}

void TestRelayServer::forwardsUnchanged() {
    QFETCH(bool, binary);
    QFETCH(QByteArray, payload);
    QFETCH(char, from);
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    TestClient& sender = from == 'a' ? a : b;
    TestClient& receiver = from == 'a' ? b : a;
    // The welcome and presence texts are cleared, so index 0 is the forwarded payload.
    receiver.texts.clear();
    sender.texts.clear();
    if (binary) {
        sender.sendBinary(payload);
        QVERIFY(receiver.waitForBinaries(1));
        QCOMPARE(receiver.binaries[0], payload);
    } else {
        sender.sendText(payload);
        QVERIFY(receiver.waitForTexts(1));
        QCOMPARE(receiver.texts[0], payload);
    }
    // Nothing comes back to the sender.
    QVERIFY(sender.sync());
    QCOMPARE(sender.texts.size(), 0);
    QCOMPARE(sender.binaries.size(), 0);
}

void TestRelayServer::dropsWhilePartnerAway() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // With b never connected, none of these is kept: audio, a state message, a note with store
    // false, a note without an id, and a note whose store is a string instead of true.
    a.sendBinary(QByteArray("\xA1\x01\x00\x00", 4));
    a.sendText(QByteArrayLiteral("{\"t\":\"state\",\"mic\":true}"));
    a.sendText(note(QStringLiteral("NOSTORE"), QStringLiteral("x"), false));
    a.sendText(QByteArrayLiteral("{\"t\":\"note\",\"store\":true,\"text\":\"no id\"}"));
    a.sendText(QByteArrayLiteral("{\"t\":\"note\",\"store\":\"yes\",\"id\":\"ID\"}"));
    QVERIFY(a.sync());
    QCOMPARE(a.types(), QStringList{QStringLiteral("welcome")}); // no "stored"
    QCOMPARE(relay.store().count(kCode, 'b'), 0);

    TestClient b;
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.sync());
    QCOMPARE(b.types(), QStringList{QStringLiteral("welcome")});
    QCOMPARE(b.binaries.size(), 0);
}

void TestRelayServer::answersPing() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    b.texts.clear();
    a.texts.clear();
    // A text frame of exactly "ping" is answered by the relay with "pong".
    a.sendText(QByteArrayLiteral("ping"));
    QVERIFY(a.waitForTexts(1));
    QCOMPARE(a.texts[0], QByteArrayLiteral("pong"));
    // Not forwarded: the partner's next message is its own pong.
    QVERIFY(b.sync());
    QCOMPARE(b.texts.size(), 0);
    // "PING" is no ping word: it is forwarded like any text.
    a.sendText(QByteArrayLiteral("PING"));
    QVERIFY(b.waitForTexts(1));
    QCOMPARE(b.texts[0], QByteArrayLiteral("PING"));

    // A WebSocket control ping is answered separately, and the pong echoes its payload.
    QSignalSpy pong(&a.socket(), &QWebSocket::pong);
    a.socket().ping("liveness");
    QVERIFY(pong.wait(kWaitMs));
    QCOMPARE(pong.first().at(1).toByteArray(), QByteArrayLiteral("liveness"));
}

void TestRelayServer::keepsForAbsentMember() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // A nudge with an id and store true is kept in the same way as the notes.
    const QByteArray notes[] = {note(QStringLiteral("N1"), QStringLiteral("one")),
                                QByteArrayLiteral("{\"t\":\"nudge\",\"id\":\"N2\",\"store\":true,"
                                                  "\"kind\":\"hug\"}"),
                                note(QStringLiteral("N3"), QStringLiteral("three"))};
    for (const QByteArray& n : notes)
        a.sendText(n);
    QVERIFY(a.waitForTexts(4));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(a.msg(i + 1)->t, QStringLiteral("stored"));
        QCOMPARE(a.msg(i + 1)->id, Msg::decode(notes[i])->id);
    }

    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    // b receives its welcome, which says a is online, followed by the three stored messages.
    QVERIFY(b.waitForTexts(4));
    QCOMPARE(b.msg(0)->t, QStringLiteral("welcome"));
    QCOMPARE(b.msg(0)->partnerOnline, true);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.texts[i + 1], notes[i]); // in order, byte for byte
    // a's fifth text is the presence message for b's arrival.
    QVERIFY(a.waitForTexts(5));
    QCOMPARE(a.msg(4)->t, QStringLiteral("presence"));
}

void TestRelayServer::redeliversUntilAcknowledged() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("one")));
    a.sendText(note(QStringLiteral("N2"), QStringLiteral("two")));
    QVERIFY(a.waitForTexts(3));

    {
        TestClient b;
        QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
        QVERIFY(b.waitForTexts(3));
        // Closing without acknowledging anything leaves both notes stored for the next connection.
        b.close(); // no ack
    }
    {
        TestClient b;
        QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
        QVERIFY(b.waitForTexts(3));
        QCOMPARE(b.msg(1)->id, QStringLiteral("N1"));
        QCOMPARE(b.msg(2)->id, QStringLiteral("N2"));
        // An ack from the sender's side removes nothing; the recipient's does, and passes on.
        a.sendText(QByteArrayLiteral("{\"t\":\"ack\",\"id\":\"N2\"}"));
        b.sendText(QByteArrayLiteral("{\"t\":\"ack\",\"id\":\"N1\"}"));
        QVERIFY(spinUntil([&] { return a.types().contains(QStringLiteral("ack")); }, kWaitMs));
        // Only N2 remains stored for b.
        QCOMPARE(relay.store().count(kCode, 'b'), 1);
        b.close();
    }
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.waitForTexts(2));
    QVERIFY(b.sync());
    // The third connection gets its welcome and N2, and nothing more.
    QCOMPARE(b.texts.size(), 2);
    QCOMPARE(b.msg(1)->id, QStringLiteral("N2"));
}

void TestRelayServer::keepsADuplicateIdOnce() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("one")));
    // The same id sent twice gets "stored" both times but is kept only once.
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("one")));
    QVERIFY(a.waitForTexts(3));
    QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("stored"),
                                     QStringLiteral("stored")}));
    QCOMPARE(relay.store().count(kCode, 'b'), 1);
}

void TestRelayServer::deliversABacklogLargerThanTheQueue() {
    // Twelve voice notes of 1 MiB wait; the queue holds 4 MiB. They are read from the store as
    // the queue empties, so the member gets all of them instead of being closed for overflow.
    RelayFixture relay(smallQueues());
    QVERIFY(relay.start());
    {
        // A member that has connected once may be kept more than a stranger.
        TestClient b;
        QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    }
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // Each voice note carries 1 MiB of text, so the twelve notes far exceed the 4 MiB queue limit
    // from smallQueues.
    const QString data(1024 * 1024, QLatin1Char('A'));
    for (int i = 1; i <= 12; ++i) {
        Msg voice(QStringLiteral("voice"));
        voice.id = QStringLiteral("V%1").arg(i);
        voice.store = true;
        voice.data = data;
        a.sendText(voice.encode());
    }
    // 13 texts: the welcome and twelve "stored" replies.
    QVERIFY(a.waitForTexts(13));
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.waitForTexts(13));
    for (int i = 1; i <= 12; ++i)
        QCOMPARE(b.msg(i)->id, QStringLiteral("V%1").arg(i));
    // b was not closed for queue overflow.
    QVERIFY(!b.closed);
}

void TestRelayServer::keepsWithinRoomCount() {
    RelayServer::Config config;
    // The room holds at most three stored messages, so N4 and N5 do not fit.
    config.rooms.store.roomMaxMessages = 3;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    for (int i = 1; i <= 5; ++i)
        a.sendText(note(QStringLiteral("N%1").arg(i), QStringLiteral("n")));
    // What was promised as stored stays; what does not fit is refused, without "stored", so
    // that its sender offers it again later.
    QVERIFY(a.sync());
    QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("stored"),
                                     QStringLiteral("stored"), QStringLiteral("stored")}));
    // The third "stored" reply names N3, the last note that fitted.
    QCOMPARE(a.msg(3)->id, QStringLiteral("N3"));
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.waitForTexts(4));
    QVERIFY(b.sync());
    QCOMPARE(b.texts.size(), 4);
    QCOMPARE(b.msg(1)->id, QStringLiteral("N1"));
    QCOMPARE(b.msg(3)->id, QStringLiteral("N3"));
}

// The rows step the clock 29 and 31 days; the stored note must survive the first and expire in the
// second.
void TestRelayServer::expiresByAge_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("29 days") << 29 << true;
    QTest::newRow("31 days") << 31 << false;
}

void TestRelayServer::expiresByAge() {
    QFETCH(int, days);
    QFETCH(bool, delivered);
    RelayServer::Config config;
    config.rooms.idleTimeoutMs = 0;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("one")));
    QVERIFY(a.waitForTexts(2));
    a.close();
    // Moves the fixture's clock forward; the relay reads time from it.
    relay.clock.advanceSeconds(days * 24.0 * 3600);
    TestClient b;
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.sync());
    QCOMPARE(b.texts.size(), delivered ? 2 : 1);
    // The hourly prune removed it from the file too (or will keep it while young).
    QCOMPARE(relay.store().count(kCode, 'b'), delivered ? 1 : 0);
}

// The boundary: exactly kMaxMessageBytes is accepted, one byte more is not.
void TestRelayServer::acceptsFourMebibytes_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("4 MiB") << kMaxMessageBytes << true;
    QTest::newRow("4 MiB + 1") << kMaxMessageBytes + 1 << false;
}

void TestRelayServer::acceptsFourMebibytes() {
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    b.texts.clear();
    // A voice note whose Base64 fills the message to exactly `size` bytes.
    const QByteArray head = "{\"t\":\"voice\",\"id\":\"V1\",\"store\":true,\"dur\":30,\"data\":\"";
    const QByteArray tail = "\"}";
    // The Base64 filler length is the target size minus the head and the tail, so the whole text
    // is exactly `size` bytes.
    const QByteArray voice = head + QByteArray(size - head.size() - tail.size(), 'A') + tail;
    QCOMPARE(voice.size(), size);
    a.sendText(voice);
    if (accepted) {
        QVERIFY(b.waitForTexts(1));
        QCOMPARE(b.texts[0].size(), size);
        QCOMPARE(b.texts[0], voice);
    } else {
        QVERIFY(a.waitClosed());
        // 1009 is the WebSocket "message too big" close code; the oversized message closes the
        // sender.
        QCOMPARE(a.closeCode, 1009);
        QVERIFY(b.sync());
        // b receives only the presence message for a's close, nothing of the oversized message.
        QCOMPARE(b.types(), QStringList{QStringLiteral("presence")});
    }
}

void TestRelayServer::slowReaderStaysBounded() {
    const RelayServer::Config config = smallQueues();
    RelayFixture relay(config);
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // A member that never reads, so frames for it pile up in the relay.
    SilentMember b;
    QVERIFY(b.open(relay.port(), "/room/" + kCode.toUtf8() + "/ws?role=b&secret=" + kSecretB));
    QVERIFY(spinUntil([&] { return bool(relay.server().member(kCode, 'b')); }));
    Session* slow = relay.server().member(kCode, 'b');

    // Frames far bigger than live audio fill the socket buffers of the machine quickly.
    const QByteArray frame(32 * 1024, '\x5A');
    // The largest queue seen may not exceed the audio limit plus the socket high-water mark plus
    // one frame.
    const qint64 bound = config.queue.maxAudioBytes + Session::kSocketHighWater + frame.size();
    qint64 largest = 0;
    int sent = 0;
    // Each poll sends 16 frames, records the largest queue seen, and stops once the slow member's
    // dropped-frame count reaches the target or 60 s pass.
    auto floodUntil = [&](quint64 dropped) {
        return spinUntil(
            [&] {
                // Sends more only while a's own unwritten data is below 1 MiB.
                if (a.socket().bytesToWrite() < 1024 * 1024) {
                    for (int i = 0; i < 16; ++i, ++sent)
                        a.sendBinary(frame);
                }
                largest = qMax(largest, slow->queuedBytes());
                return slow->droppedFrames() >= dropped;
            },
            60000);
    };
    QVERIFY(floodUntil(1));
    const int sentAtFirstDrop = sent;
    // Keep flooding as much again: the queue does not grow, it drops.
    QVERIFY(floodUntil(quint64(sentAtFirstDrop)));
    QVERIFY2(largest <= bound,
             qPrintable(QStringLiteral("queued %1 > %2").arg(largest).arg(bound)));
    // Dropping audio does not close the slow member.
    QVERIFY(slow->isOpen());
    // The sender is unaffected.
    QVERIFY(a.sync());
}

void TestRelayServer::textNeverDroppedSilently() {
    RelayFixture relay(smallQueues());
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    SilentMember silent;
    QVERIFY(silent.open(relay.port(), "/room/" + kCode.toUtf8() + "/ws?role=b&secret=" + kSecretB));
    QVERIFY(a.waitForTexts(2)); // presence online
    a.texts.clear();

    // Big notes until the silent member's queue cannot take one more: it is closed, and every
    // note that did not reach its socket is kept ("stored") for its next connection.
    const QString filler(256 * 1024, QLatin1Char('n'));
    int sent = 0;
    QVERIFY(spinUntil(
        [&] {
            // Sends another 256 KiB note only while a's unwritten data is below 1 MiB, until a
            // sees the presence message for b's close.
            if (a.socket().bytesToWrite() < 1024 * 1024)
                a.sendText(note(QStringLiteral("N%1").arg(++sent), filler));
            return a.types().contains(QStringLiteral("presence"));
        },
        60000));
    QVERIFY(a.sync());
    QStringList stored;
    // Collects the ids of the notes the relay answered "stored".
    for (int i = 0; i < a.texts.size(); ++i) {
        if (a.msg(i)->t == QLatin1String("stored"))
            stored.append(*a.msg(i)->id);
    }
    QVERIFY(!stored.isEmpty());
    QVERIFY(!relay.server().member(kCode, 'b'));
    // Reading now, the silent member gets what was in its socket, then the close frame.
    QByteArray raw;
    // A read buffer size of 0 removes the limit, so readAll can take everything that has arrived.
    silent.socket().setReadBufferSize(0);
    QVERIFY(spinUntil(
        [&] {
            raw += silent.socket().readAll();
            // Skips the HTTP response head up to its blank line, splits the rest into server
            // frames, and waits for the close marker.
            return serverFrames(raw.mid(raw.indexOf("\r\n\r\n") + 4))
                .contains(QByteArrayLiteral("<close>"));
        },
        60000));
    raw = raw.mid(raw.indexOf("\r\n\r\n") + 4);
    QStringList direct;
    for (const QByteArray& text : serverFrames(raw)) {
        const std::optional<Msg> m = Msg::decode(text);
        if (m && m->t == QLatin1String("note"))
            direct.append(*m->id);
    }
    // Every note either went out before the close or was kept, including those still waiting
    // in the queue when the connection was closed.
    QStringList all;
    for (int i = 1; i <= sent; ++i)
        all.append(QStringLiteral("N%1").arg(i));
    QVERIFY(!direct.isEmpty());
    // The notes that reached the socket come first, and the stored ones follow without a gap, so
    // together they are every note sent, in order.
    QCOMPARE(direct + stored, all);

    // Nothing was acknowledged: the next connection gets every note again, also those that
    // reached the old socket.
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    // Waits for the welcome plus one text for each note sent.
    QVERIFY(spinUntil([&] { return b.texts.size() >= 1 + all.size(); }, 60000));
    QStringList received;
    for (int i = 1; i < b.texts.size(); ++i)
        received.append(*b.msg(i)->id);
    QCOMPARE(received, all);
}

void TestRelayServer::closesSilentConnections() {
    RelayServer::Config config;
    // Members idle for more than 90 s are closed.
    config.rooms.idleTimeoutMs = 90 * 1000;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    TestClient alive;
    QVERIFY(alive.join(relay.url(kCode, 'a', kSecretA)));
    SilentMember silent;
    QVERIFY(silent.open(relay.port(), "/room/" + kCode.toUtf8() + "/ws?role=b&secret=" + kSecretB));
    QVERIFY(spinUntil([&] { return bool(relay.server().member(kCode, 'b')); }));
    Session* a = relay.server().member(kCode, 'a');

    // At half the timeout the relay pings; the live client's automatic pong counts as activity.
    relay.clock.advanceSeconds(60);
    const qint64 pinged = relay.clock.now().toMSecsSinceEpoch();
    QVERIFY(spinUntil([&] { return a->lastActivityMs() == pinged; }));
    // The clock is now 100 s after the start: the silent member has exceeded 90 s without
    // activity, while a has been idle only 40 s since its pong.
    relay.clock.advanceSeconds(40);
    QVERIFY(relay.server().member(kCode, 'a'));
    QVERIFY(!relay.server().member(kCode, 'b'));
    // The live member's third text says its partner went offline.
    QVERIFY(alive.waitForTexts(3));
    QCOMPARE(alive.msg(2)->t, QStringLiteral("presence"));
    QCOMPARE(alive.msg(2)->online, false);
}

void TestRelayServer::stopClosesMembersAndKeepsMessages() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("kept")));
    QVERIFY(a.waitForTexts(2));
    // Stopping closes the member with 1001; starting the fixture again keeps the stored note.
    relay.stop();
    QVERIFY(a.waitClosed());
    QCOMPARE(a.closeCode, 1001);
    QVERIFY(relay.start());
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.waitForTexts(2));
    // The note sent before the stop is delivered after the restart.
    QCOMPARE(b.msg(1)->text, QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestRelayServer)
#include "tst_relayserver.moc"
