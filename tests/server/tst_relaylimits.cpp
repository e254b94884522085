// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

#include "server/Session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

const QByteArray kSecretA = secretOf('a');
const QByteArray kSecretB = secretOf('b');

QByteArray target(const QString& code, char role, const QByteArray& secret) {
    return "/room/" + code.toUtf8() + "/ws?role=" + QByteArray(1, role) + "&secret=" + secret;
}

QHostAddress loopback(int last) {
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(last));
}

QByteArray ack(const QString& id) {
    Msg msg(MsgType::ack);
    msg.id = id;
    return msg.encode();
}

// What /healthz says the store holds.
qint64 healthStoreBytes(quint16 port) {
    const RawResponse response =
        rawExchange(port, "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const QByteArray body = response.bytes.mid(response.bytes.indexOf("\r\n\r\n") + 4);
    return QJsonDocument::fromJson(body).object().value("storeBytes").toInteger(-1);
}

// The ids of the messages of `type` a member received.
QStringList idsOf(const TestClient& client, const QString& type) {
    QStringList ids;
    for (qsizetype i = 0; i < client.texts.size(); ++i) {
        const std::optional<Msg> msg = client.msg(int(i));
        if (msg && msg->t == type && msg->id)
            ids.append(*msg->id);
    }
    return ids;
}

// A member on a bare socket that finished its upgrade: it writes frames of its own making.
struct RawMember {
    SilentMember connection;
    QByteArray received;

    bool open(quint16 port, const QByteArray& path) {
        if (!connection.open(port, path))
            return false;
        connection.socket().setReadBufferSize(0);
        return true;
    }
    void send(const QByteArray& bytes) { connection.socket().write(bytes); }
    QList<QByteArray> frames() {
        received += connection.socket().readAll();
        return serverFrames(received.mid(received.indexOf("\r\n\r\n") + 4));
    }
    int closeCode() {
        received += connection.socket().readAll();
        return serverCloseCode(received.mid(received.indexOf("\r\n\r\n") + 4));
    }
    // Pings the relay and waits for its pong.
    bool ping() {
        const qsizetype before = frames().count(QByteArrayLiteral("<pong>"));
        send(clientFrame(0x9, "are you there"));
        return spinUntil([&] { return frames().count(QByteArrayLiteral("<pong>")) > before; });
    }
    bool isConnected() { return connection.socket().state() == QAbstractSocket::ConnectedState; }
};

} // namespace

// What a client can make the relay spend, and the door it has to pass.
class TestRelayLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalQueueClosesTheLargest();
    void connectionsPerAddress();
    void upgradeRate();
    void requestHeadLimit_data();
    void requestHeadLimit();
    void keptIdsAreBounded_data();
    void keptIdsAreBounded();
    void keptAcksCountInTheStoreLimits_data();
    void keptAcksCountInTheStoreLimits();
    void unfinishedMessageIsCutOff();
    void unfinishedMessagesCountInTheBudget();
};

void TestRelayLimits::totalQueueClosesTheLargest() {
    RelayServer::Config config;
    config.queue.maxBytes = kMaxMessageBytes;
    config.maxQueuedBytes = 2 * 1024 * 1024;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    const QString small = QStringLiteral("SMALL234");
    const QString large = QStringLiteral("LARGE234");
    TestClient a1, a2;
    SilentMember b1, b2;
    QVERIFY(a1.join(relay.url(small, 'a', kSecretA)));
    QVERIFY(a2.join(relay.url(large, 'a', kSecretA)));
    QVERIFY(b1.open(relay.port(), target(small, 'b', kSecretB)));
    QVERIFY(b2.open(relay.port(), target(large, 'b', kSecretB)));
    QVERIFY(spinUntil(
        [&] { return relay.server().member(small, 'b') && relay.server().member(large, 'b'); }));
    Session* kept = relay.server().member(small, 'b');

    // Each queue alone stays far below its own bound of 4 MiB.
    const QString filler(64 * 1024, QLatin1Char('f'));
    int sent = 0;
    QVERIFY(spinUntil(
        [&] {
            if (a1.socket().bytesToWrite() < 256 * 1024)
                a1.sendText(note(QStringLiteral("S%1").arg(++sent), filler));
            return kept->queuedBytes() >= 256 * 1024;
        },
        60000));
    qint64 highest = 0;
    QVERIFY(spinUntil(
        [&] {
            if (a2.socket().bytesToWrite() < 256 * 1024)
                a2.sendText(note(QStringLiteral("L%1").arg(++sent), filler));
            highest = qMax(highest, relay.server().queuedBytes());
            return !relay.server().member(large, 'b');
        },
        60000));
    QVERIFY2(highest <= config.maxQueuedBytes + 2 * filler.size(),
             qPrintable(QString::number(highest)));
    QCOMPARE(relay.server().member(small, 'b'), kept);
    QVERIFY(kept->isOpen());

    QByteArray raw;
    b2.socket().setReadBufferSize(0);
    QVERIFY(spinUntil(
        [&] {
            raw += b2.socket().readAll();
            return serverCloseCode(raw.mid(raw.indexOf("\r\n\r\n") + 4)) != 0;
        },
        60000));
    QCOMPARE(serverCloseCode(raw.mid(raw.indexOf("\r\n\r\n") + 4)), 4001);
}

void TestRelayLimits::connectionsPerAddress() {
    RelayServer::Config config;
    config.admission.maxConnectionsPerAddress = 3;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    SilentMember held[3];
    for (int i = 0; i < 3; ++i) {
        QVERIFY(held[i].open(relay.port(), target(QStringLiteral("ROOM%1").arg(i), 'a', kSecretA),
                             loopback(2)));
    }
    const QByteArray request = upgradeRequest(target(QStringLiteral("ROOMX"), 'a', kSecretA));
    const RawResponse refused = rawExchange(relay.port(), request, loopback(2));
    QCOMPARE(refused.status, 429);
    QVERIFY(!refused.bytes.contains("welcome"));
    QCOMPARE(relay.server().rooms().roomCount(), 3);
    // Another address is not affected; a freed place is taken again.
    QCOMPARE(rawExchange(relay.port(), request, loopback(3)).status, 101);
    held[0].socket().abort();
    QVERIFY(spinUntil([&] { return relay.server().connectionsFrom(loopback(2)) == 2; }));
    QCOMPARE(rawExchange(relay.port(), request, loopback(2)).status, 101);
}

void TestRelayLimits::upgradeRate() {
    RelayServer::Config config;
    config.admission.upgradesPerSecond = 2;
    config.admission.upgradeBurst = 4;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    const QByteArray request = upgradeRequest(target(QStringLiteral("RATE2345"), 'a', kSecretA));
    QList<int> statuses;
    for (int i = 0; i < 6; ++i)
        statuses.append(rawExchange(relay.port(), request, loopback(4)).status);
    QCOMPARE(statuses, (QList<int>{101, 101, 101, 101, 429, 429}));
    QCOMPARE(rawExchange(relay.port(), request, loopback(5)).status, 101);
    relay.clock.advanceSeconds(1.0); // two more tokens
    statuses.clear();
    for (int i = 0; i < 3; ++i)
        statuses.append(rawExchange(relay.port(), request, loopback(4)).status);
    QCOMPARE(statuses, (QList<int>{101, 101, 429}));
}

void TestRelayLimits::requestHeadLimit_data() {
    QTest::addColumn<int>("headBytes");
    QTest::addColumn<int>("status");
    QTest::newRow("8192") << 8192 << 101;
    QTest::newRow("8193") << 8193 << 431;
}

void TestRelayLimits::requestHeadLimit() {
    QFETCH(int, headBytes);
    QFETCH(int, status);
    RelayFixture relay;
    QVERIFY(relay.start());
    const QByteArray path = target(QStringLiteral("HEAD2345"), 'a', kSecretA);
    const int bare = int(upgradeRequest(path, "X-Pad: \r\n").size());
    const QByteArray head =
        upgradeRequest(path, "X-Pad: " + QByteArray(headBytes - bare, 'p') + "\r\n");
    QCOMPARE(head.size(), headBytes);
    QCOMPARE(rawExchange(relay.port(), head).status, status);
}

void TestRelayLimits::keptIdsAreBounded_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("idBytes");
    QTest::addColumn<bool>("kept");
    // The program's ids are UUID strings of 36 characters.
    for (const char* type : {"note", "ack"}) {
        const QString name = QString::fromLatin1(type);
        QTest::addRow("%s, 36 bytes", type) << name << 36 << true;
        QTest::addRow("%s, 64 bytes", type) << name << 64 << true;
        QTest::addRow("%s, 65 bytes", type) << name << 65 << false;
        QTest::addRow("%s, 256 KiB", type) << name << 256 * 1024 << false;
    }
}

// Ids are kept for an absent member only when they look like the program's own ids: a long id
// would take store space that no byte limit sees.
void TestRelayLimits::keptIdsAreBounded() {
    QFETCH(QString, type);
    QFETCH(int, idBytes);
    QFETCH(bool, kept);
    RelayFixture relay;
    QVERIFY(relay.start());
    const QString code = QStringLiteral("IDS23456");
    const QString id = QUuid::createUuid()
                           .toString(QUuid::WithoutBraces)
                           .toUpper()
                           .leftJustified(idBytes, QLatin1Char('F'), true);
    QCOMPARE(id.toUtf8().size(), idBytes);
    TestClient a;
    QVERIFY(a.join(relay.url(code, 'a', kSecretA)));
    a.sendText(type == QLatin1String("note") ? note(id, QStringLiteral("for b")) : ack(id));
    QVERIFY(a.sync());
    QCOMPARE(idsOf(a, QStringLiteral("stored")).contains(id),
             kept && type == QLatin1String("note"));

    TestClient b;
    QVERIFY(b.join(relay.url(code, 'b', kSecretB)));
    QVERIFY(b.sync());
    QCOMPARE(idsOf(b, type), kept ? QStringList{id} : QStringList{});
}

void TestRelayLimits::keptAcksCountInTheStoreLimits_data() {
    QTest::addColumn<bool>("storeLimit");
    QTest::newRow("--store-max-bytes") << true;
    QTest::newRow("--room-max-bytes") << false;
}

// Acknowledgements kept for an absent member take store space like kept messages: within the
// same limits, and in what /healthz reports.
void TestRelayLimits::keptAcksCountInTheStoreLimits() {
    QFETCH(bool, storeLimit);
    constexpr int kIdBytes = 36;
    constexpr int kFit = 10;
    RelayServer::Config config;
    (storeLimit ? config.rooms.store.totalMaxBytes : config.rooms.store.roomMaxBytes) =
        kFit * kIdBytes;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    const QString code = QStringLiteral("ACKS2345");
    TestClient a;
    QVERIFY(a.join(relay.url(code, 'a', kSecretA)));
    QStringList ids;
    for (int i = 0; i < 2 * kFit; ++i) {
        ids.append(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        a.sendText(ack(ids.last()));
    }
    QVERIFY(a.sync());
    QCOMPARE(relay.store().totalBytes(), qint64(kFit * kIdBytes));
    QCOMPARE(healthStoreBytes(relay.port()), qint64(kFit * kIdBytes));

    TestClient b;
    QVERIFY(b.join(relay.url(code, 'b', kSecretB)));
    QVERIFY(b.sync());
    QCOMPARE(idsOf(b, QStringLiteral("ack")), ids.mid(0, kFit));
    // Delivered, they give their space back.
    QCOMPARE(healthStoreBytes(relay.port()), qint64(0));
}

// A member that begins a message and never finishes it, pinging to look alive, holds what it
// sent only until a deadline: then it is closed and what it sent is let go.
void TestRelayLimits::unfinishedMessageIsCutOff() {
    const qint64 kDeadlineMs = Session::kFinishMessageWithin.count();
    RelayFixture relay;
    QVERIFY(relay.start());
    const QString code = QStringLiteral("HALF2345");
    RawMember member;
    QVERIFY(member.open(relay.port(), target(code, 'a', kSecretA)));
    const QByteArray fragment(1024 * 1024, 'x');
    member.send(clientFrame(0x1, fragment, false));
    QVERIFY(spinUntil([&] { return relay.server().unreadBytes() >= fragment.size(); }));

    // Pings every half minute keep it from being idle; they do not finish the message.
    for (const qint64 stepMs : {kDeadlineMs / 2, kDeadlineMs / 2 - 1000}) {
        relay.clock.advanceSeconds(double(stepMs) / 1000);
        QVERIFY(member.ping());
        QCOMPARE(member.closeCode(), 0);
        QVERIFY(relay.server().unreadBytes() >= fragment.size());
    }
    relay.clock.advanceSeconds(1);
    QVERIFY(spinUntil([&] { return member.closeCode() != 0; }));
    QCOMPARE(member.closeCode(), int(kCloseIdle));
    // It does not answer the close: cut off after the grace, and nothing of it is held.
    relay.clock.advanceSeconds(5);
    QVERIFY(spinUntil([&] { return relay.server().rooms().sessionCount() == 0; }));
    QCOMPARE(relay.server().unreadBytes(), qint64(0));
    QVERIFY(spinUntil([&] { return !member.isConnected(); }));
}

// What members have begun and not finished counts against the relay's memory bound: over it,
// the connection holding the most is closed, as one with the largest queue is.
void TestRelayLimits::unfinishedMessagesCountInTheBudget() {
    RelayServer::Config config;
    config.maxQueuedBytes = 2 * 1024 * 1024;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    RawMember small, large;
    QVERIFY(small.open(relay.port(), target(QStringLiteral("SMALL234"), 'a', kSecretA)));
    QVERIFY(large.open(relay.port(), target(QStringLiteral("LARGE234"), 'a', kSecretA)));
    small.send(clientFrame(0x2, QByteArray(768 * 1024, 's'), false));
    QVERIFY(spinUntil([&] { return relay.server().unreadBytes() >= 768 * 1024; }));
    large.send(clientFrame(0x2, QByteArray(1536 * 1024, 'l'), false));
    QVERIFY(spinUntil([&] { return large.closeCode() != 0; }));
    QCOMPARE(large.closeCode(), int(kCloseQueueFull));
    QVERIFY(small.ping());
    QCOMPARE(small.closeCode(), 0);
    QVERIFY(relay.server().member(QStringLiteral("SMALL234"), 'a')->isOpen());
}

QTEST_GUILESS_MAIN(TestRelayLimits)
#include "tst_relaylimits.moc"
