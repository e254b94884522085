#include "RelayTestSupport.h"

#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

// Two loops of one relay on one port, both turned by the test's thread: the kernel hands each
// new connection to either listener, and a member that lands on the loop not serving its room
// moves there.
class TestRelayLoops : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachRoomIsServedByOneLoop();
    void anotherRelayCannotShareThePort();
};

void TestRelayLoops::eachRoomIsServedByOneLoop() {
    QTemporaryDir dir;
    SqliteMessageStore store;
    QVERIFY(store.open(dir.filePath(QStringLiteral("relay.sqlite"))));
    AsioPump pumps[2];
    VirtualClock clock;
    auto worker = std::make_shared<StoreWorker>(store);
    RelayServer::Config config;
    auto group =
        std::make_shared<LoopGroup>(2, std::make_shared<Admission>(config.admission, clock));
    RelayServer first(pumps[0].io(), worker, config, clock, group, 0);
    RelayServer second(pumps[1].io(), worker, config, clock, group, 1);
    QVERIFY(first.listen(QHostAddress::LocalHost, 0));
    QVERIFY(second.listen(QHostAddress::LocalHost, first.port()));

    constexpr int kRooms = 12;
    std::vector<std::unique_ptr<TestClient>> members;
    QStringList codes;
    for (int i = 0; i < kRooms; ++i) {
        codes.append(QStringLiteral("LOOP%1").arg(i, 4, 10, QLatin1Char('0')));
        for (char role : {'a', 'b'}) {
            members.push_back(std::make_unique<TestClient>());
            QVERIFY(members.back()->join(
                roomUrl(first.baseUrl(), codes.last(), role, secretOf(role == 'a' ? '1' : '2'))));
        }
    }
    for (int i = 0; i < kRooms; ++i) {
        TestClient& a = *members[std::size_t(2 * i)];
        TestClient& b = *members[std::size_t(2 * i + 1)];
        const QByteArray frame = "frame of room " + codes[i].toUtf8();
        a.sendBinary(frame);
        QVERIFY(b.waitForBinaries(1));
        QCOMPARE(b.binaries.constFirst(), frame);
        b.sendText(note(QStringLiteral("n%1").arg(i), QStringLiteral("back")));
        QVERIFY(spinUntil([&] { return a.types().contains(QStringLiteral("note")); }));

        const bool onFirst = first.member(codes[i], 'a') && first.member(codes[i], 'b');
        const bool onSecond = second.member(codes[i], 'a') && second.member(codes[i], 'b');
        QVERIFY2(onFirst != onSecond, qPrintable(codes[i]));
    }
    // With 24 connections spread by the kernel, some arrived on the other loop.
    QVERIFY(first.movedIn() + second.movedIn() > 0);
    QCOMPARE(first.connectionsFrom(QHostAddress::LocalHost), 2 * kRooms);

    members.clear();
    QVERIFY(spinUntil([&] { return first.connectionsFrom(QHostAddress::LocalHost) == 0; }));
    for (RelayServer* server : {&first, &second}) {
        QSignalSpy stopped(server, &RelayServer::stopped);
        server->stop();
        QVERIFY(stopped.count() > 0 || stopped.wait(kWaitMs));
    }
}

// The loops share their port with each other only: a second relay started on it fails to listen
// instead of silently taking half of the members, whose partners it would never see.
void TestRelayLoops::anotherRelayCannotShareThePort() {
    QTemporaryDir dir;
    SqliteMessageStore store;
    QVERIFY(store.open(dir.filePath(QStringLiteral("relay.sqlite"))));
    AsioPump pump;
    VirtualClock clock;
    auto worker = std::make_shared<StoreWorker>(store);
    RelayServer::Config config;
    const auto groupOf = [&] {
        return std::make_shared<LoopGroup>(2, std::make_shared<Admission>(config.admission, clock));
    };
    const auto running = groupOf();
    RelayServer first(pump.io(), worker, config, clock, running, 0);
    RelayServer second(pump.io(), worker, config, clock, running, 1);
    QVERIFY(first.listen(QHostAddress::LocalHost, 0));
    QVERIFY(second.listen(QHostAddress::LocalHost, first.port()));

    const auto other = groupOf();
    RelayServer intruder(pump.io(), worker, config, clock, other, 0);
    QString error;
    QVERIFY(!intruder.listen(QHostAddress::LocalHost, first.port(), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestRelayLoops)
#include "tst_relayloops.moc"
