// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"
#include "StoreBackends.h"

#include <QtTest>
#include <atomic>

using namespace amarel;
using namespace amarel::testing;

namespace {

const QString kCode = QStringLiteral("CLUS7234");
const QByteArray kSecretA = secretOf('a');
const QByteArray kSecretB = secretOf('b');

// One relay node on the shared PostgreSQL database.
struct Node {
    AsioPump pump;
    VirtualClock clock;
    PostgresMessageStore store;
    std::unique_ptr<RelayServer> server;

    bool start() {
        QString error;
        if (!store.open(postgresUrl(), &error)) {
            qWarning() << error;
            return false;
        }
        server = std::make_unique<RelayServer>(pump.io(), store, RelayServer::Config{}, clock);
        return server->listen(QHostAddress::LocalHost, 0);
    }
    // Gone at once, as when its process is killed: the database sees the connection close.
    void kill() {
        server.reset();
        store.close();
    }
    QUrl url(char role) const {
        return roomUrl(server->baseUrl(), kCode, role, role == 'a' ? kSecretA : kSecretB);
    }
    QByteArray target(char role) const {
        return "/room/" + kCode.toUtf8() + "/ws?role=" + QByteArray(1, role) +
               "&secret=" + (role == 'a' ? kSecretA : kSecretB);
    }
    RawResponse health() const {
        return rawExchange(server->port(), "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
};

std::atomic<int> g_outageLines{0};
QtMessageHandler g_previous = nullptr;

void countOutages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("cannot be reached")))
        ++g_outageLines;
    g_previous(type, context, text);
}

QStringList storedIds(const TestClient& client) {
    QStringList ids;
    for (qsizetype i = 0; i < client.texts.size(); ++i) {
        const std::optional<Msg> msg = client.msg(int(i));
        if (msg && msg->type() == MsgType::stored)
            ids.append(msg->id.value_or(QString()));
    }
    return ids;
}

} // namespace

class TestRelayCluster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void oneRoomOneNode();
    void databaseOutage();
};

void TestRelayCluster::init() {
    if (postgresUrl().isEmpty())
        QSKIP(kNoPostgres);
    const QString error = resetPostgres();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestRelayCluster::oneRoomOneNode() {
    Node first;
    Node second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    TestClient a;
    QVERIFY(a.join(first.url('a')));
    // A wrong secret is refused on any node, and moves nothing.
    QCOMPARE(rawExchange(
                 second.server->port(),
                 upgradeRequest("/room/" + kCode.toUtf8() + "/ws?role=a&secret=" + secretOf('c')))
                 .status,
             403);
    QVERIFY(a.sync());
    QVERIFY(!a.closed);
    // The balancer now sends the room to the second node: refused there while the first
    // serves it, and the first lets its member go so that both meet on the second.
    QCOMPARE(rawExchange(second.server->port(), upgradeRequest(second.target('b'))).status, 503);
    QVERIFY(a.waitClosed());
    TestClient a2;
    TestClient b2;
    QVERIFY(spinUntil([&] { return a2.join(second.url('a')); }));
    QVERIFY(b2.join(second.url('b')));
    a2.sendText(note(QStringLiteral("N1"), QStringLiteral("live"), true));
    QVERIFY(b2.waitForTexts(2));
    b2.close(); // without acknowledging
    QVERIFY(a2.waitForTexts(3));
    a2.sendText(note(QStringLiteral("N2"), QStringLiteral("for later"), true));
    QVERIFY(spinUntil([&] { return storedIds(a2).contains(QStringLiteral("N2")); }));

    // The second node dies: its lease goes with its connection to the database.
    second.kill();
    QVERIFY(a2.waitClosed());
    TestClient a3;
    TestClient b3;
    QVERIFY(spinUntil([&] { return a3.join(first.url('a')); }));
    QVERIFY(b3.join(first.url('b')));
    // Both unacknowledged notes come back, once each and in order.
    QVERIFY(b3.waitForTexts(3));
    QVERIFY(b3.sync());
    QCOMPARE(b3.texts.size(), 3);
    QCOMPARE(b3.msg(1)->id, QStringLiteral("N1"));
    QCOMPARE(b3.msg(2)->id, QStringLiteral("N2"));
    b3.sendText(QByteArrayLiteral("{\"t\":\"ack\",\"id\":\"N1\"}"));
    b3.sendText(QByteArrayLiteral("{\"t\":\"ack\",\"id\":\"N2\"}"));
    QVERIFY(a3.waitForTexts(4)); // welcome, presence, two acks

    // It comes back and the balancer sends the room there again.
    Node back;
    QVERIFY(back.start());
    QCOMPARE(rawExchange(back.server->port(), upgradeRequest(back.target('a'))).status, 503);
    QVERIFY(a3.waitClosed());
    QVERIFY(b3.waitClosed());
    TestClient a4;
    TestClient b4;
    QVERIFY(spinUntil([&] { return a4.join(back.url('a')); }));
    QVERIFY(b4.join(back.url('b')));
    // Acknowledged notes stay delivered: nothing comes twice.
    QVERIFY(b4.sync());
    QCOMPARE(b4.texts.size(), 1);
    a4.sendBinary(QByteArray(20, 'f'));
    QVERIFY(b4.waitForBinaries(1));
}

void TestRelayCluster::databaseOutage() {
    Node node;
    QVERIFY(node.start());
    TestClient a;
    TestClient b;
    QVERIFY(a.join(node.url('a')));
    QVERIFY(b.join(node.url('b')));
    QVERIFY(a.waitForTexts(2));
    QCOMPARE(node.health().status, 200);

    g_outageLines = 0;
    g_previous = qInstallMessageHandler(countOutages);
    const bool stopped = postgresControl(QStringLiteral("stop"));
    QVERIFY(stopped);
    // Live traffic goes on: frames, plain text, and a kept note to a member who is there.
    a.sendBinary(QByteArray(40, 'f'));
    a.sendText(QByteArrayLiteral("{\"t\":\"state\"}"));
    a.sendText(note(QStringLiteral("L1"), QStringLiteral("live"), true));
    QVERIFY(b.waitForBinaries(1));
    QVERIFY(b.waitForTexts(3));
    QCOMPARE(b.msg(2)->id, QStringLiteral("L1"));
    // Nothing can be kept for an absent member: no "stored", the sender keeps its note.
    b.close();
    QVERIFY(a.waitForTexts(3));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("while down"), true));
    a.sendText(note(QStringLiteral("N2"), QStringLiteral("while down"), true));
    QVERIFY(a.sync());
    QCOMPARE(storedIds(a), QStringList{});
    const RawResponse down = node.health();
    QCOMPARE(down.status, 503);
    QVERIFY(down.bytes.contains("\"store\":\"down\""));
    // New members cannot be checked: refused until the database is back.
    QCOMPARE(rawExchange(node.server->port(), upgradeRequest(node.target('b'))).status, 503);
    node.server->storeWorker().waitIdle();
    QCOMPARE(g_outageLines.load(), 1); // once per outage, not once per call
    qInstallMessageHandler(g_previous);

    QVERIFY(postgresControl(QStringLiteral("start")));
    QVERIFY(spinUntil([&] { return node.health().status == 200; }));
    // The program offers its unconfirmed notes again on its next connection.
    a.close();
    TestClient a2;
    QVERIFY(a2.join(node.url('a')));
    a2.sendText(note(QStringLiteral("N1"), QStringLiteral("while down"), true));
    a2.sendText(note(QStringLiteral("N2"), QStringLiteral("while down"), true));
    QVERIFY(spinUntil([&] { return storedIds(a2).size() == 2; }));
    TestClient b2;
    QVERIFY(b2.join(node.url('b')));
    QVERIFY(b2.waitForTexts(3));
    QCOMPARE(b2.msg(1)->id, QStringLiteral("N1"));
    QCOMPARE(b2.msg(2)->id, QStringLiteral("N2"));
}

QTEST_GUILESS_MAIN(TestRelayCluster)
#include "tst_relaycluster.moc"
