// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

#include "server/Session.h"

#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

// Room code used by every case in this file.
const QString kCode = QStringLiteral("DLVR2345");
const QByteArray kSecretA = secretOf('a');
const QByteArray kSecretB = secretOf('b');

// Raw WebSocket path with the room, role and secret in the query, for SilentMember, which opens a
// socket without TestClient's handling.
QByteArray target(const QString& code, char role, const QByteArray& secret) {
    return "/room/" + code.toUtf8() + "/ws?role=" + QByteArray(1, role) + "&secret=" + secret;
}

// Built with Msg::encode so the test can compare byte for byte with the ack the relay forwards.
QByteArray ackOf(const QString& id) {
    Msg ack(MsgType::ack);
    ack.id = id;
    return ack.encode();
}

// Ids of every received message of the given type, in arrival order; messages without an id are
// skipped.
QStringList idsOfType(const TestClient& client, MsgType type) {
    QStringList out;
    for (int i = 0; i < client.texts.size(); ++i) {
        const std::optional<Msg> m = client.msg(i);
        if (m && m->type() == type && m->id)
            out.append(*m->id);
    }
    return out;
}

} // namespace

// What the relay keeps, for whom and until when.
class TestRelayDelivery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void liveNoteKeptUntilAcknowledged_data();
    void liveNoteKeptUntilAcknowledged();
    void ackKeptForAbsentSender();
    void storeLimits_data();
    void storeLimits();
    void bigFrameToIdleReader();
    void membersCannotSpeakForTheRelay_data();
    void membersCannotSpeakForTheRelay();
};

void TestRelayDelivery::liveNoteKeptUntilAcknowledged_data() {
    QTest::addColumn<bool>("resetUnread");
    QTest::newRow("reset without reading") << true;
    QTest::newRow("read and acknowledged") << false;
}

// A note written live to the recipient's socket stays kept until acknowledged. If the link is
// reset unread, it comes back to b's next connection; once acknowledged, it is gone from the
// store.
void TestRelayDelivery::liveNoteKeptUntilAcknowledged() {
    QFETCH(bool, resetUnread);
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    const QByteArray n1 = note(QStringLiteral("N1"), QStringLiteral("into the void"));
    if (resetUnread) {
        // The recipient's link dies after the relay wrote the note into its socket.
        SilentMember b;
        QVERIFY(b.open(relay.port(), target(kCode, 'b', kSecretB)));
        QVERIFY(a.waitForTexts(2)); // presence online
        a.sendText(n1);
        // peek reads up to 64 KiB without consuming it, and waits until the relay's bytes with N1
        // have reached the socket.
        QVERIFY(spinUntil([&] { return b.socket().peek(1 << 16).contains("N1"); }));
        b.reset();
        QVERIFY(spinUntil([&] { return a.texts.size() >= 3; }));
        // a's third text is presence with online false, which shows the relay saw b leave.
        QCOMPARE(a.msg(2)->online, false);
    } else {
        TestClient b;
        QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
        a.sendText(n1);
        QVERIFY(b.waitForTexts(2));
        QVERIFY(b.sync());
        // b gets welcome and then n1 exactly once; the store must not deliver it a second time to
        // the same connection.
        QCOMPARE(b.texts, (QList<QByteArray>{b.texts[0], n1})); // once, not again by the store
        b.sendText(ackOf(QStringLiteral("N1")));
        QVERIFY(a.waitForTexts(3));
        b.close();
    }
    // A note delivered live earns no "stored".
    QVERIFY(a.sync());
    QVERIFY(idsOfType(a, MsgType::stored).isEmpty());

    TestClient again;
    QVERIFY(again.join(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(again.sync());
    if (resetUnread)
        QCOMPARE(again.texts.mid(1), QList<QByteArray>{n1});
    else
        QCOMPARE(again.texts.size(), 1);
    // One kept row after an unread reset, none after an acknowledgement.
    QCOMPARE(relay.store().count(kCode, 'b'), resetUnread ? 1 : 0);
}

void TestRelayDelivery::ackKeptForAbsentSender() {
    RelayFixture relay;
    QVERIFY(relay.start());
    {
        TestClient a;
        QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
        a.sendText(note(QStringLiteral("N1"), QStringLiteral("one")));
        // a's second text is the "stored" reply, since b was absent.
        QVERIFY(a.waitForTexts(2));
        a.close();
    }
    {
        TestClient b;
        QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
        QVERIFY(b.waitForTexts(2));
        // Acknowledged twice, as a program does after a redelivery: kept once.
        b.sendText(ackOf(QStringLiteral("N1")));
        // Two acks for the same id are handed to a as one.
        b.sendText(ackOf(QStringLiteral("N1")));
        QVERIFY(b.sync());
        b.close();
    }
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(a.sync());
    // On return a gets welcome and then exactly one ack, equal byte for byte to ackOf("N1").
    QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("ack")}));
    QCOMPARE(a.texts[1], ackOf(QStringLiteral("N1")));
    a.close();
    // Handed over once: the next connection gets no ack again.
    TestClient later;
    QVERIFY(later.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(later.sync());
    QCOMPARE(later.types(), QStringList{QStringLiteral("welcome")});
}

void TestRelayDelivery::storeLimits_data() {
    QTest::addColumn<bool>("partnerSeen");
    QTest::addColumn<qint64>("totalMaxBytes");
    QTest::addColumn<QStringList>("stored");
    const qint64 big = 1LL << 40;
    // Notes of 600 KiB: a room whose other member never came keeps 1 MiB.
    QTest::newRow("partner never connected") << false << big << QStringList{"N1"};
    QTest::newRow("partner seen once") << true << big << QStringList{"N1", "N2", "N3"};
    QTest::newRow("relay store full") << true << qint64(1300 * 1024) << QStringList{"N1", "N2"};
}

void TestRelayDelivery::storeLimits() {
    QFETCH(bool, partnerSeen);
    QFETCH(qint64, totalMaxBytes);
    QFETCH(QStringList, stored);
    RelayServer::Config config;
    config.rooms.store.totalMaxBytes = totalMaxBytes;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    if (partnerSeen) {
        // b joining and leaving once makes the room paired, lifting the lower cap for unpaired
        // rooms.
        TestClient b;
        QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
        b.close();
    }
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    const QString filler(600 * 1024, QLatin1Char('x'));
    for (int i = 1; i <= 3; ++i)
        a.sendText(note(QStringLiteral("N%1").arg(i), filler));
    QVERIFY(a.sync());
    QCOMPARE(idsOfType(a, MsgType::stored), stored);
    QCOMPARE(relay.store().count(kCode, 'b'), stored.size());
}

void TestRelayDelivery::bigFrameToIdleReader() {
    RelayServer::Config config;
    // The 1 MiB frame is sixteen times this 64 KiB queue limit, and it must still reach b whole.
    config.queue.maxAudioBytes = 64 * 1024;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    const QByteArray frame(1024 * 1024, '\x42');
    a.sendBinary(frame);
    QVERIFY(b.waitForBinaries(1));
    QCOMPARE(b.binaries[0], frame);
}

void TestRelayDelivery::membersCannotSpeakForTheRelay_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("stored") << QByteArray(R"({"t":"stored","id":"N1"})");
    QTest::newRow("welcome") << QByteArray(R"({"t":"welcome","partnerOnline":true})");
    QTest::newRow("presence") << QByteArray(R"({"t":"presence","online":false})");
    QTest::newRow("stored to keep") << QByteArray(R"({"t":"stored","id":"N1","store":true})");
    QTest::newRow("pong") << QByteArray("pong");
}

void TestRelayDelivery::membersCannotSpeakForTheRelay() {
    // Texts shaped like relay messages, sent by a member, must be neither forwarded nor kept.
    QFETCH(QByteArray, text);
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(text); // to an absent partner
    {
        TestClient b;
        QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
        QVERIFY(a.waitForTexts(2));
        a.sendText(text); // to a present partner
        a.sendText(QByteArrayLiteral(R"({"t":"hello","name":"A"})"));
        QVERIFY(b.waitForTexts(2));
        QVERIFY(b.sync());
        // b sees only its welcome and the ordinary hello; the forged text sent while b was present
        // was not passed on.
        QCOMPARE(b.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("hello")}));
        b.close();
    }
    QVERIFY(a.sync());
    // a sees welcome and two presences (b online, then offline), and no "stored" reply for the
    // forged text.
    QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("presence"),
                                     QStringLiteral("presence")}));
    // The text sent while b was absent was not kept either.
    QCOMPARE(relay.store().count(kCode, 'b'), 0);
}

QTEST_GUILESS_MAIN(TestRelayDelivery)
#include "tst_relaydelivery.moc"
