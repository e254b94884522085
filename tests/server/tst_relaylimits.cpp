#include "RelayTestSupport.h"

#include "server/EpollEventDispatcher.h"
#include "server/Session.h"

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

int main(int argc, char* argv[]) {
    if (qEnvironmentVariable("AMAREL_TEST_EVENT_LOOP") == QLatin1String("epoll"))
        QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
    QCoreApplication app(argc, argv);
    TestRelayLimits test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_relaylimits.moc"
