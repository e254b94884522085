// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScriptedRelay.h"
#include "link/RelayClient.h"
#include "platform/testing/FakeNetworkMonitor.h"
#include "platform/testing/VirtualClock.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace amarel;
using namespace std::chrono_literals;
using Mode = ScriptedRelay::Mode;
using State = RelayClient::State;

namespace QTest {
// QCOMPARE prints states with this; the names must stay in the order of the enum's values, and the
// string is duplicated because QTest frees what it gets.
template <> char* toString(const RelayClient::State& state) {
    static const char* const names[] = {"Idle", "Opening", "Connected", "Waiting"};
    return qstrdup(names[int(state)]);
}
} // namespace QTest

namespace {

// Records every callback in arrival order, so a test compares whole sequences such as connected
// then lost.
class RecordingDelegate final : public RelayClientDelegate {
public:
    void relayConnectionChanged(bool connected) override { changes.append(connected); }
    void relayReceived(const Msg& msg) override { msgs.append(msg); }
    void relayReceivedAudio(const QByteArray& frame) override { audio.append(frame); }
    void relayReplaced() override { ++replaced; }
    void relayFailed(const RelayFailure& failure) override { failures.append(failure); }

    QList<bool> changes;
    QList<RelayFailure> failures;
    int replaced = 0;
    QList<Msg> msgs;
    QList<QByteArray> audio;
};

// One client on a virtual clock with a fake network path, and a scripted relay.
struct Rig {
    // The raw monitor pointer is taken before the client takes ownership of the fake, and stays
    // valid while the client lives. The members are declared so that the client is destroyed
    // before the delegate and the clock it uses.
    explicit Rig(Mode mode = Mode::Accept)
        : relay(mode) {
        auto fake = std::make_unique<FakeNetworkMonitor>();
        monitor = fake.get();
        client = std::make_unique<RelayClient>(clock, std::move(fake));
        client->setDelegate(&delegate);
    }
    // Tests read the client's state right after this call, without running the event loop, so the
    // client's timers are seen to fire within advance.
    void advance(qint64 ms) { clock.advance(Milliseconds(ms)); }

    VirtualClock clock;
    RecordingDelegate delegate;
    FakeNetworkMonitor* monitor = nullptr;
    std::unique_ptr<RelayClient> client;
    ScriptedRelay relay;
};

// The id is fixed, so every call gives the same encoding and flushToRelay can look for it among
// the relay's texts.
Msg barrierMsg() {
    Msg msg(QStringLiteral("barrier"));
    msg.id = QStringLiteral("B");
    return msg;
}

// Sends a marker behind whatever the client sent before and waits until the relay has it:
// messages on one socket arrive in order, so everything earlier has arrived too.
bool flushToRelay(Rig& rig) {
    // A client that is not connected refuses the send, and the flush fails at once.
    if (!rig.client->send(barrierMsg()))
        return false;
    const QString expected = QString::fromUtf8(barrierMsg().encode());
    // Waits up to 5 s of real time for the marker to reach the relay.
    return QTest::qWaitFor([&] { return rig.relay.texts.contains(expected); }, 5000);
}

} // namespace

class TestRelayClient : public QObject {
    Q_OBJECT
private slots:
    void backoffDoublesUpToThirtySeconds();
    void backoffResets_data();
    void backoffResets();
    void replacedWaitsLongerEachTime();
    void kickWhileIdleDoesNothing();
    void kickWhileWaitingOpensAtOnce();
    void kickWhileConnectedSendsOnePing();
    void kickWhileOpeningDoesNothing();
    void openingTimesOutAfterThirtySeconds();
    void failedAttemptSaysWhy_data();
    void failedAttemptSaysWhy();
    void liveness_data();
    void liveness();
    void silenceMustExceedSeventySeconds();
    void oneReconnectPerFailedSocket_data();
    void oneReconnectPerFailedSocket();
    void connectWhileConnectedReplacesConnection();
    void delegateReconnectingOnLossLeavesOneSocket();
    void stopWhileWaitingStaysIdle();
    void stopWhileConnectedClosesGoingAway();
    void sendWhileNotConnected_data();
    void sendWhileNotConnected();
    void sendWhileConnected();
    void incomingSizeLimit_data();
    void incomingSizeLimit();
};

// Every attempt is refused, and backoff() already shows the next wait doubled: after the first
// failure the wait is 1 s and backoff() is 2; after the fifth the wait is 16 s and backoff() is
// min(32, 30) = 30, and the waits stay at 30 s from then on. Each wait is checked to the
// millisecond: one ms short no new attempt, at the full wait one more.
void TestRelayClient::backoffDoublesUpToThirtySeconds() {
    Rig rig(Mode::Refuse);
    rig.client->start(rig.relay.url());
    // start opens the first attempt at once, within the call.
    QCOMPARE(rig.client->openAttempts(), 1);
    int attempts = 1;
    for (int delay : {1, 2, 4, 8, 16, 30, 30, 30}) {
        QTRY_COMPARE(rig.client->state(), State::Waiting);
        QCOMPARE(rig.client->backoff(), std::min(delay * 2.0, 30.0));
        rig.advance(delay * 1000 - 1);
        QCOMPARE(rig.client->openAttempts(), attempts);
        rig.advance(1);
        QCOMPARE(rig.client->openAttempts(), ++attempts);
    }
    // Failed attempts are not the delegate's business.
    QVERIFY(rig.delegate.changes.isEmpty());
}

// A close with code 4000 is reported as relayReplaced, and its wait doubles each time (1, 2, 4, 8,
// 16, 30, 30 s) even though every connection opened, while backoff() reads 1 as long as a
// connection is up.
void TestRelayClient::replacedWaitsLongerEachTime() {
    Rig rig;
    rig.client->start(rig.relay.url());
    int replaced = 0;
    // Each replacement waits twice as long as the one before, though every connection opened.
    for (int delay : {1, 2, 4, 8, 16, 30, 30}) {
        QTRY_VERIFY(rig.client->isConnected());
        QCOMPARE(rig.client->backoff(), 1.0);
        rig.relay.last()->close(QWebSocketProtocol::CloseCode(4000), QStringLiteral("replaced"));
        QTRY_COMPARE(rig.client->state(), State::Waiting);
        QCOMPARE(rig.delegate.replaced, ++replaced);
        const int attempts = rig.client->openAttempts();
        rig.advance(delay * 1000 - 1);
        QCOMPARE(rig.client->openAttempts(), attempts);
        rig.advance(1);
        QCOMPARE(rig.client->openAttempts(), attempts + 1);
    }
    // A close for any other reason starts over at 1 s, and so does the next replacement.
    for (int code : {1000, 4000}) {
        QTRY_VERIFY(rig.client->isConnected());
        rig.relay.last()->close(QWebSocketProtocol::CloseCode(code));
        QTRY_COMPARE(rig.client->state(), State::Waiting);
        const int attempts = rig.client->openAttempts();
        rig.advance(999);
        QCOMPARE(rig.client->openAttempts(), attempts);
        rig.advance(1);
        QCOMPARE(rig.client->openAttempts(), attempts + 1);
    }
    QCOMPARE(rig.delegate.replaced, replaced + 1);
}

void TestRelayClient::backoffResets_data() {
    QTest::addColumn<QString>("reset");
    QTest::newRow("opened") << "opened";
    QTest::newRow("connect") << "connect";
    QTest::newRow("kick") << "kick";
    QTest::newRow("path satisfied") << "path";
}

// Three refused attempts at 0, 1 and 3 s leave backoff() at 8 with the next attempt due 4 s after
// the last failure. Each row then resets the backoff another way: a connection that opens, start,
// kick or the network path reported satisfied.
void TestRelayClient::backoffResets() {
    QFETCH(QString, reset);
    Rig rig(Mode::Refuse);
    rig.client->start(rig.relay.url());
    // Three failures: the next wait would be 8 s, with a reconnect pending in 4 s.
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    rig.advance(1000);
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    rig.advance(2000);
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.client->openAttempts(), 3);
    QCOMPARE(rig.client->backoff(), 8.0);

    // The relay refuses again before the close, so the reconnect after the loss fails and shows
    // how long it waited.
    if (reset == "opened") {
        QVERIFY(rig.relay.setMode(Mode::Accept));
        rig.advance(4000);
        QTRY_VERIFY(rig.client->isConnected());
        QCOMPARE(rig.client->backoff(), 1.0);
        QVERIFY(rig.relay.setMode(Mode::Refuse));
        rig.relay.last()->close();
        QTRY_COMPARE(rig.delegate.changes, (QList<bool>{true, false}));
    } else {
        if (reset == "connect")
            rig.client->start(rig.relay.url());
        else if (reset == "kick")
            rig.client->kick();
        else
            rig.monitor->trigger();
        // The reset opens a fourth attempt within the call, and backoff() falls to 1.
        QCOMPARE(rig.client->openAttempts(), 4);
        QCOMPARE(rig.client->backoff(), 1.0);
    }
    // Whatever the reset, the next failure waits 1 s, not 8: backoff() reads 2, and the attempt
    // comes at exactly 1000 ms.
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.client->backoff(), 2.0);
    const int attempts = rig.client->openAttempts();
    rig.advance(999);
    QCOMPARE(rig.client->openAttempts(), attempts);
    rig.advance(1);
    QCOMPARE(rig.client->openAttempts(), attempts + 1);
}

// Before start, neither kick nor a satisfied network path opens anything, and send refuses.
void TestRelayClient::kickWhileIdleDoesNothing() {
    Rig rig;
    rig.client->kick();
    rig.monitor->trigger();
    QCOMPARE(rig.client->state(), State::Idle);
    QCOMPARE(rig.client->openAttempts(), 0);
    QCOMPARE(rig.client->send(barrierMsg()), false);
}

// kick in Waiting opens a second attempt within the call, 500 ms before the scheduled reconnect is
// due.
void TestRelayClient::kickWhileWaitingOpensAtOnce() {
    Rig rig(Mode::Refuse);
    rig.client->start(rig.relay.url());
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    rig.advance(500); // the reconnect is due in another 500 ms
    QVERIFY(rig.relay.setMode(Mode::Accept));

    rig.client->kick();
    QCOMPARE(rig.client->openAttempts(), 2);
    QCOMPARE(rig.client->state(), State::Opening);
    QTRY_VERIFY(rig.client->isConnected());

    // The scheduled reconnect finds a socket and does nothing.
    rig.advance(600);
    // Past the old due time the attempt count is still 2, so the scheduled reconnect opened no
    // second socket.
    QCOMPARE(rig.client->openAttempts(), 2);
    QVERIFY(flushToRelay(rig));
    QCOMPARE(rig.relay.sockets.size(), 1);
    QCOMPARE(rig.delegate.changes, QList<bool>{true});
}

// kick on a live connection sends one "ping" text on the same socket; the flush shows it came
// first, before the barrier, and no new attempt was opened.
void TestRelayClient::kickWhileConnectedSendsOnePing() {
    Rig rig;
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());
    rig.client->kick();
    QVERIFY(flushToRelay(rig));
    QCOMPARE(rig.relay.texts, (QStringList{"ping", QString::fromUtf8(barrierMsg().encode())}));
    QCOMPARE(rig.client->openAttempts(), 1);
    QCOMPARE(rig.relay.sockets.size(), 1);
    QCOMPARE(rig.delegate.changes, QList<bool>{true});
}

// Hang accepts TCP but never answers the upgrade, so the client stays in Opening; waiting for
// tcpAccepted makes sure the attempt reached the relay. Neither kick nor a satisfied path starts a
// second attempt, and send refuses.
void TestRelayClient::kickWhileOpeningDoesNothing() {
    Rig rig(Mode::Hang);
    rig.client->start(rig.relay.url());
    QTRY_COMPARE(rig.relay.tcpAccepted, 1);
    rig.client->kick();
    rig.monitor->trigger();
    QCOMPARE(rig.client->state(), State::Opening);
    QCOMPARE(rig.client->openAttempts(), 1);
    QCOMPARE(rig.client->send(barrierMsg()), false);
}

// An attempt times out after exactly 30 s of virtual time: still Opening at 29,999 ms, Waiting at
// 30,000 ms with backoff() at 2, and the next attempt 1 s later.
void TestRelayClient::openingTimesOutAfterThirtySeconds() {
    Rig rig(Mode::Hang);
    rig.client->start(rig.relay.url());
    QTRY_COMPARE(rig.relay.tcpAccepted, 1);
    rig.advance(29'999);
    QCOMPARE(rig.client->state(), State::Opening);
    rig.advance(1);
    QCOMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.client->backoff(), 2.0);
    rig.advance(1000);
    QCOMPARE(rig.client->openAttempts(), 2);
    QTRY_COMPARE(rig.relay.tcpAccepted, 2);
    // A timed-out attempt never reaches relayConnectionChanged.
    QVERIFY(rig.delegate.changes.isEmpty());
}

// A relay that answers the upgrade with an HTTP status gives refused with that status; one that
// refuses or closes without answering gives unreachable with status 0; and when the monitor
// reports the path down, a refused connection gives offline.
void TestRelayClient::failedAttemptSaysWhy_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status"); // what a refusing relay answers
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("reported");
    using Kind = RelayFailure::Kind;
    QTest::newRow("nothing listens")
        << int(Mode::Refuse) << 0 << false << int(Kind::unreachable) << 0;
    QTest::newRow("closed before the upgrade")
        << int(Mode::CloseHandshake) << 0 << false << int(Kind::unreachable) << 0;
    QTest::newRow("another device holds the role")
        << int(Mode::Answer) << 403 << false << int(Kind::refused) << 403;
    QTest::newRow("busy") << int(Mode::Answer) << 429 << false << int(Kind::refused) << 429;
    QTest::newRow("unavailable") << int(Mode::Answer) << 503 << false << int(Kind::refused) << 503;
    QTest::newRow("no network") << int(Mode::Refuse) << 0 << true << int(Kind::offline) << 0;
}

void TestRelayClient::failedAttemptSaysWhy() {
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(bool, offline);
    QFETCH(int, kind);
    QFETCH(int, reported);
    Rig rig{Mode(mode)};
    rig.relay.answerStatus = status;
    // The path is marked down before start, so the very first failure sees it.
    rig.monitor->down = offline;
    rig.client->start(rig.relay.url());
    QTRY_COMPARE(rig.delegate.failures.size(), 1);
    const RelayFailure expected{RelayFailure::Kind(kind), reported};
    QVERIFY(rig.delegate.failures.first() == expected);
    QVERIFY(rig.client->lastFailure() == expected);
    QCOMPARE(rig.client->state(), State::Waiting);

    // Connected, the reason is gone.
    rig.monitor->down = false;
    QVERIFY(rig.relay.setMode(Mode::Accept));
    rig.client->kick();
    // Once connected, lastFailure is back to a default RelayFailure.
    QTRY_COMPARE(rig.client->state(), State::Connected);
    QVERIFY(rig.client->lastFailure() == RelayFailure{});
}

// Any binary frame counts as a sign of life, and so do exactly "pong" and any text that decodes as
// a message with a t, whatever its type. A different case, broken JSON, a missing t, a value of
// the wrong kind or an array do not count. Only decodable messages reach the delegate, one per
// reply.
void TestRelayClient::liveness_data() {
    // What the relay sends back for each "ping" (nothing when empty), and whether that
    // keeps the connection alive.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("keepsAlive");
    QTest::addColumn<int>("msgsPerReply");
    QTest::newRow("silent") << QString() << false << false << 0;
    QTest::newRow("pong") << "pong" << false << true << 0;
    QTest::newRow("frames, never pong") << "\xA1\x01\x00\x07" << true << true << 0;
    QTest::newRow("messages, never pong") << R"({"t":"state","mic":false})" << false << true << 1;
    QTest::newRow("unknown type still a message") << R"({"t":"whatever"})" << false << true << 1;
    QTest::newRow("Pong, other case") << "Pong" << false << false << 0;
    QTest::newRow("not JSON") << "{\"t\":" << false << false << 0;
    QTest::newRow("JSON without t") << R"({"id":"X"})" << false << false << 0;
    QTest::newRow("wrong kind of value")
        << R"({"t":"state","battery":50.5})" << false << false << 0;
    QTest::newRow("JSON array") << R"([{"t":"state"}])" << false << false << 0;
}

void TestRelayClient::liveness() {
    QFETCH(QString, reply);
    QFETCH(bool, binary);
    QFETCH(bool, keepsAlive);
    QFETCH(int, msgsPerReply);

    Rig rig;
    rig.relay.onText = [&](QWebSocket* socket, const QString& text) {
        if (text != QLatin1String("ping") || reply.isEmpty())
            return;
        if (binary)
            socket->sendBinaryMessage(reply.toLatin1());
        else
            socket->sendTextMessage(reply);
    };
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());

    // Pings go out every 25 s. A live connection is followed for 8 ticks, 200 s in all. A dead one
    // is still up at 25 and 50 s and is dropped at the third tick, where 75 s without a sign of
    // life exceeds 70 s.
    const int ticks = keepsAlive ? 8 : 3;
    for (int tick = 1; tick <= ticks; ++tick) {
        rig.advance(25'000);
        if (!keepsAlive && tick == 3)
            break;
        QCOMPARE(rig.client->state(), State::Connected);
        // Each tick sends exactly one ping.
        QTRY_COMPARE(rig.relay.pings, tick);
        if (!reply.isEmpty())
            QTRY_COMPARE(rig.client->messagesReceived(), tick);
    }
    if (keepsAlive) {
        QCOMPARE(rig.client->state(), State::Connected);
        QCOMPARE(rig.delegate.changes, QList<bool>{true});
        QCOMPARE(rig.relay.sockets.size(), 1);
    } else {
        // 75 s after the last sign of life: dropped at this tick and closed as going away.
        QCOMPARE(rig.client->state(), State::Waiting);
        QCOMPARE(rig.delegate.changes, (QList<bool>{true, false}));
        // The drop is a failure like any other: the reconnect waits 1 s, so backoff() reads 2.
        QCOMPARE(rig.client->backoff(), 2.0);
        QTRY_COMPARE(rig.relay.closeCodes.value(0), int(QWebSocketProtocol::CloseCodeGoingAway));
    }
    // For a dropped connection the third tick ends the loop before its ping, so only ticks - 1
    // replies count.
    QCOMPARE(rig.delegate.msgs.size(), msgsPerReply * (ticks - (keepsAlive ? 0 : 1)));
    QCOMPARE(rig.delegate.audio.size(), binary ? ticks : 0);
    if (binary)
        QCOMPARE(rig.delegate.audio.first(), reply.toLatin1());
}

void TestRelayClient::silenceMustExceedSeventySeconds() {
    Rig rig;
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());
    rig.advance(5000);
    // A binary frame at 5 s is the last sign of life.
    rig.relay.last()->sendBinaryMessage(QByteArray("\xA1\x02\x00\x01", 4));
    QTRY_COMPARE(rig.delegate.audio.size(), 1);
    // Ticks at 25, 50 and 75 s; the last sign of life was at 5 s: exactly 70 s is not more.
    rig.advance(70'000);
    QCOMPARE(rig.client->state(), State::Connected);
    // The next tick comes at 100 s, when the silence is 95 s, so the drop comes there and not a
    // millisecond earlier.
    rig.advance(24'999);
    QCOMPARE(rig.client->state(), State::Connected);
    rig.advance(1);
    QCOMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.delegate.changes, (QList<bool>{true, false}));
}

void TestRelayClient::oneReconnectPerFailedSocket_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("abort");
    // A refused connection signals disconnected, then error; a socket closed during the
    // upgrade signals error, then disconnected.
    QTest::newRow("refused") << Mode::Refuse << false << false;
    QTest::newRow("closed before the upgrade") << Mode::CloseHandshake << false << false;
    QTest::newRow("closed by the relay") << Mode::Accept << true << false;
    QTest::newRow("connection reset") << Mode::Accept << true << true;
}

// Whatever order the socket reports its failure in, it must yield one reconnect: a wait of 1 s, so
// backoff() reads 2. Handled twice, it would read 4.
void TestRelayClient::oneReconnectPerFailedSocket() {
    QFETCH(Mode, mode);
    QFETCH(bool, opens);
    QFETCH(bool, abort);
    Rig rig(mode);
    rig.client->start(rig.relay.url());
    if (opens) {
        QTRY_VERIFY(rig.client->isConnected());
        QVERIFY(rig.relay.setMode(Mode::Refuse));
        if (abort) {
            rig.relay.last()->abort();
        } else {
            rig.relay.last()->close();
        }
    }
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    // Extra event processing lets any late second signal arrive before the counts are checked.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(rig.client->backoff(), 2.0);
    QCOMPARE(rig.delegate.changes, opens ? (QList<bool>{true, false}) : QList<bool>{});

    // The relay refuses, so the second attempt at 1 s fails, backoff() reads 4, and no third
    // attempt comes within its 2 s wait.
    QVERIFY(rig.relay.setMode(Mode::Refuse));
    rig.advance(1000);
    QCOMPARE(rig.client->openAttempts(), 2);
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.client->backoff(), 4.0);
    rig.advance(1999);
    QCOMPARE(rig.client->openAttempts(), 2);
}

// start on a live connection reports the loss within the call, opens at once with backoff() at 1,
// and closes the old socket as going away. What the old socket still sends reaches neither msgs
// nor audio; only the new socket's message does.
void TestRelayClient::connectWhileConnectedReplacesConnection() {
    Rig rig;
    rig.client->start(rig.relay.url(QStringLiteral("/room/AAAAAAAA/ws?role=a&secret=1")));
    QTRY_VERIFY(rig.client->isConnected());
    QWebSocket* old = rig.relay.last();

    rig.client->start(rig.relay.url(QStringLiteral("/room/BBBBBBBB/ws?role=b&secret=2")));
    QCOMPARE(rig.delegate.changes, (QList<bool>{true, false}));
    QCOMPARE(rig.client->state(), State::Opening);
    QCOMPARE(rig.client->backoff(), 1.0);
    // Whatever the replaced socket still delivers is ignored.
    old->sendTextMessage(QStringLiteral(R"({"t":"stale"})"));
    old->sendBinaryMessage(QByteArray("stale"));

    QTRY_COMPARE(rig.delegate.changes, (QList<bool>{true, false, true}));
    QTRY_COMPARE(rig.relay.closeCodes.value(0), int(QWebSocketProtocol::CloseCodeGoingAway));
    QCOMPARE(rig.relay.sockets.size(), 2);
    QCOMPARE(rig.relay.requestUrls[1].path(), QStringLiteral("/room/BBBBBBBB/ws"));
    QCOMPARE(rig.relay.requestUrls[1].query(), QStringLiteral("role=b&secret=2"));

    rig.relay.last()->sendTextMessage(QStringLiteral(R"({"t":"fresh"})"));
    QTRY_COMPARE(rig.delegate.msgs.size(), 1);
    QCOMPARE(rig.delegate.msgs[0].t, QStringLiteral("fresh"));
    QVERIFY(rig.delegate.audio.isEmpty());
}

// The delegate calls start from inside the loss report. Only one new attempt is counted
// (openAttempts goes from 1 to 2), the relay ends with two sockets, and the surviving one is the
// room the delegate asked for.
void TestRelayClient::delegateReconnectingOnLossLeavesOneSocket() {
    Rig rig;
    rig.client->start(rig.relay.url(QStringLiteral("/room/AAAAAAAA/ws?role=a&secret=1")));
    QTRY_VERIFY(rig.client->isConnected());
    // A delegate that answers the loss by connecting elsewhere, from inside the report.
    struct Reconnecting final : RelayClientDelegate {
        RelayClient* client = nullptr;
        QUrl url;
        QList<bool> changes;
        void relayConnectionChanged(bool connected) override {
            changes.append(connected);
            if (!connected)
                client->start(url);
        }
        void relayReceived(const Msg&) override {}
        void relayReceivedAudio(const QByteArray&) override {}
    } delegate;
    delegate.client = rig.client.get();
    delegate.url = rig.relay.url(QStringLiteral("/room/CCCCCCCC/ws?role=a&secret=3"));
    rig.client->setDelegate(&delegate);

    rig.client->start(rig.relay.url(QStringLiteral("/room/BBBBBBBB/ws?role=a&secret=2")));
    QCOMPARE(rig.client->openAttempts(), 2);
    QTRY_COMPARE(delegate.changes, (QList<bool>{false, true}));
    QVERIFY(flushToRelay(rig));
    QCOMPARE(rig.relay.sockets.size(), 2);
    QCOMPARE(rig.relay.requestUrls[1].path(), QStringLiteral("/room/CCCCCCCC/ws"));
    // The delegate lives on this stack frame while the client outlives it in the rig, so the
    // client must not keep its address.
    rig.client->setDelegate(nullptr);
}

// stop in Waiting cancels the pending reconnect: 120 s and a kick later the client is still Idle
// after its one attempt, and the delegate heard nothing, since it never connected.
void TestRelayClient::stopWhileWaitingStaysIdle() {
    Rig rig(Mode::Refuse);
    rig.client->start(rig.relay.url());
    QTRY_COMPARE(rig.client->state(), State::Waiting);
    rig.client->stop();
    QCOMPARE(rig.client->state(), State::Idle);
    QVERIFY(rig.relay.setMode(Mode::Accept));
    rig.advance(120'000);
    rig.client->kick();
    QCOMPARE(rig.client->state(), State::Idle);
    QCOMPARE(rig.client->openAttempts(), 1);
    QVERIFY(rig.delegate.changes.isEmpty());
}

// stop on a live connection reports the loss within the call and closes as going away; no
// reconnect or ping follows in the next 120 s.
void TestRelayClient::stopWhileConnectedClosesGoingAway() {
    Rig rig;
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());
    rig.client->stop();
    QCOMPARE(rig.delegate.changes, (QList<bool>{true, false}));
    QCOMPARE(rig.client->state(), State::Idle);
    QTRY_COMPARE(rig.relay.closeCodes.value(0), int(QWebSocketProtocol::CloseCodeGoingAway));
    rig.advance(120'000);
    QCOMPARE(rig.client->openAttempts(), 1);
    QCOMPARE(rig.relay.pings, 0);
}

void TestRelayClient::sendWhileNotConnected_data() {
    QTest::addColumn<State>("state");
    QTest::newRow("idle") << State::Idle;
    QTest::newRow("opening") << State::Opening;
    QTest::newRow("waiting") << State::Waiting;
}

void TestRelayClient::sendWhileNotConnected() {
    QFETCH(State, state);
    // Waiting needs a relay that refuses. Opening uses an accepting relay, but its state is read
    // right after start, before the event loop lets the connection complete.
    Rig rig(state == State::Waiting ? Mode::Refuse : Mode::Accept);
    if (state != State::Idle)
        rig.client->start(rig.relay.url());
    if (state == State::Waiting)
        QTRY_COMPARE(rig.client->state(), State::Waiting);
    QCOMPARE(rig.client->state(), state);

    Msg note(QStringLiteral("note"));
    note.text = QStringLiteral("unsent");
    // Text is refused and audio dropped without a result; neither is queued for later.
    QCOMPARE(rig.client->send(note), false);
    rig.client->sendAudio(QByteArray("unsent frame"));

    // Nothing was kept for later: once connected, only what is sent then arrives.
    QVERIFY(rig.relay.setMode(Mode::Accept));
    if (state == State::Idle)
        rig.client->start(rig.relay.url());
    // From Waiting, the reconnect is due 1 s after the failure.
    if (state == State::Waiting)
        rig.advance(1000);
    QTRY_VERIFY(rig.client->isConnected());
    QVERIFY(flushToRelay(rig));
    QCOMPARE(rig.relay.texts, QStringList{QString::fromUtf8(barrierMsg().encode())});
    QVERIFY(rig.relay.binaries.isEmpty());
}

// Only finite numbers go out: a NaN or infinite ts makes send return false. The relay gets two
// texts, the state and the barrier. The state decodes equal to what was sent, non-ASCII time zone
// included, and the audio frame arrives byte for byte.
void TestRelayClient::sendWhileConnected() {
    Rig rig;
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());

    Msg state(QStringLiteral("state"));
    state.mic = true;
    state.battery = 42;
    state.tz = QStringLiteral("Europe/Zürich");
    QVERIFY(rig.client->send(state));
    // JSON has no NaN: such a message is refused rather than sent altered.
    Msg broken(QStringLiteral("note"));
    broken.ts = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(rig.client->send(broken), false);
    broken.ts = std::numeric_limits<double>::infinity();
    QCOMPARE(rig.client->send(broken), false);
    const QByteArray frame("\xA1\x01\x12\x34\x02\xFF\x00", 7);
    rig.client->sendAudio(frame);

    QVERIFY(flushToRelay(rig));
    QCOMPARE(rig.relay.texts.size(), 2);
    QCOMPARE(Msg::decode(rig.relay.texts[0].toUtf8()), std::optional<Msg>(state));
    QCOMPARE(rig.relay.binaries, QList<QByteArray>{frame});
}

void TestRelayClient::incomingSizeLimit_data() {
    QTest::addColumn<bool>("binary");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("accepted");
    // The limit is 4 MiB, 4,194,304 bytes; a message of exactly that size passes, and one byte
    // more drops the connection.
    const qsizetype limit = 4 * 1024 * 1024;
    QTest::newRow("binary of 4 MiB") << true << limit << true;
    QTest::newRow("binary one byte over") << true << limit + 1 << false;
    QTest::newRow("text of 4 MiB") << false << limit << true;
    QTest::newRow("text one byte over") << false << limit + 1 << false;
}

void TestRelayClient::incomingSizeLimit() {
    QFETCH(bool, binary);
    QFETCH(qsizetype, size);
    QFETCH(bool, accepted);
    Rig rig;
    rig.client->start(rig.relay.url());
    QTRY_VERIFY(rig.client->isConnected());

    if (binary) {
        QByteArray frame(size, '\x5A');
        frame[0] = '\xA1';
        rig.relay.last()->sendBinaryMessage(frame);
    } else {
        // A voice note whose Base64 fills the message to the byte.
        const QByteArray head = R"({"t":"voice","data":")";
        const QByteArray tail = R"("})";
        rig.relay.last()->sendTextMessage(
            QString::fromLatin1(head + QByteArray(size - head.size() - tail.size(), 'A') + tail));
    }
    if (accepted) {
        if (binary) {
            QTRY_COMPARE(rig.delegate.audio.size(), 1);
            QCOMPARE(rig.delegate.audio[0].size(), size);
        } else {
            QTRY_COMPARE(rig.delegate.msgs.size(), 1);
            QCOMPARE(rig.delegate.msgs[0].data->size(), size - 23);
        }
        QVERIFY(rig.client->isConnected());
    } else {
        // An oversized message drops the connection: Waiting, a reported loss, and nothing
        // delivered.
        QTRY_COMPARE(rig.client->state(), State::Waiting);
        QCOMPARE(rig.delegate.changes, (QList<bool>{true, false}));
        QVERIFY(rig.delegate.audio.isEmpty());
        QVERIFY(rig.delegate.msgs.isEmpty());
    }
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRelayClient)
#include "tst_relayclient.moc"
