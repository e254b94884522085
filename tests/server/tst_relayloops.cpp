// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

#include "server/Session.h"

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
    void movedMemberLeavingUnderAPendingWrite();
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

// A member that moved to the other loop stops reading while the relay still writes to it, then
// half-closes: its connection must outlive the write the relay has in flight, and the relay
// must go on serving.
void TestRelayLoops::movedMemberLeavingUnderAPendingWrite() {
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
    const auto movedIn = [&] { return first.movedIn() + second.movedIn(); };
    const auto memberB = [&](const QString& code) {
        Session* member = first.member(code, 'b');
        return member ? member : second.member(code, 'b');
    };

    // The kernel picks the listener: try rooms until the silent member is one that moved.
    QString code;
    std::unique_ptr<SilentMember> silent;
    for (int attempt = 0; attempt < 40 && !silent; ++attempt) {
        code = QStringLiteral("MOVE%1").arg(attempt, 4, 10, QLatin1Char('0'));
        const int before = movedIn();
        auto candidate = std::make_unique<SilentMember>();
        QVERIFY(candidate->open(first.port(),
                                "/room/" + code.toUtf8() + "/ws?role=b&secret=" + secretOf('2')));
        QVERIFY(spinUntil([&] { return memberB(code) != nullptr; }));
        if (movedIn() > before)
            silent = std::move(candidate);
    }
    QVERIFY(silent);
    TestClient partner;
    QVERIFY(partner.join(roomUrl(first.baseUrl(), code, 'a', secretOf('1'))));

    // Messages small enough to be gathered, one at a time, until the last one stays in flight
    // because the member's socket is full.
    const QByteArray message(32 * 1024, 'm');
    bool inFlight = false;
    for (int sent = 0; sent < 2000 && !inFlight; ++sent) {
        partner.sendText(message);
        QVERIFY(partner.sync());
        QVERIFY(partner.sync()); // a completion still posted would have run by now
        inFlight = memberB(code)->queuedBytes() > 0;
    }
    QVERIFY(inFlight);

    QVERIFY(::shutdown(int(silent->socket().socketDescriptor()), SHUT_WR) == 0);
    QVERIFY(spinUntil([&] { return memberB(code) == nullptr; }));
    // The write's end comes back after the connection was let go.
    QVERIFY(partner.sync());
    QVERIFY(partner.types().contains(QStringLiteral("presence")));

    TestClient newcomer;
    QVERIFY(newcomer.join(roomUrl(first.baseUrl(), code, 'b', secretOf('2'))));
    QVERIFY(newcomer.sync());
    QVERIFY(partner.sync());
    silent.reset();
    partner.close();
    newcomer.close();
    QVERIFY(spinUntil([&] { return first.connectionsFrom(QHostAddress::LocalHost) == 0; }));
}

QTEST_GUILESS_MAIN(TestRelayLoops)
#include "tst_relayloops.moc"
