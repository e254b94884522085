// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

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

} // namespace

// Members that send more than the relay can pass on.
class TestRelayPressure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void floodingSendersStayWithinBounds();
    void heldBackSenderLosesNoText();
};

void TestRelayPressure::floodingSendersStayWithinBounds() {
    RelayServer::Config config;
    config.queue.maxBytes = kMaxMessageBytes;
    config.queue.maxAudioBytes = 64 * 1024;
    RelayFixture relay(config);
    QVERIFY(relay.start());
    constexpr int kRooms = 4;
    TestClient senders[kRooms];
    SilentMember receivers[kRooms];
    for (int i = 0; i < kRooms; ++i) {
        const QString code = QStringLiteral("FLOOD%1").arg(i);
        QVERIFY(senders[i].join(relay.url(code, 'a', kSecretA)));
        QVERIFY(receivers[i].open(relay.port(), target(code, 'b', kSecretB)));
    }
    QVERIFY(spinUntil([&] { return relay.server().rooms().sessionCount() == 2 * kRooms; }));

    // Frames larger than the small read buffer make it grow for them, and no further.
    const QByteArray frame(200 * 1024, '\x33');
    const qint64 unreadBound = 2 * kRooms * 2 * (frame.size() + 14);
    // Per silent receiver: one frame queued (alone it may pass the audio bound) and what its
    // socket took before it stopped at the high water mark.
    const qint64 queuedBound = kRooms * (qMax<qint64>(config.queue.maxAudioBytes, frame.size()) +
                                         Session::kSocketHighWater + frame.size()) +
                               kRooms * 1024; // the relay's own small texts
    qint64 unread = 0;
    qint64 queued = 0;
    int sent = 0;
    QVERIFY(spinUntil(
        [&] {
            for (TestClient& sender : senders) {
                if (sender.socket().bytesToWrite() < 1024 * 1024) {
                    sender.sendBinary(frame);
                    ++sent;
                }
            }
            unread = qMax(unread, relay.server().unreadBytes());
            queued = qMax(queued, relay.server().queuedBytes());
            return sent >= kRooms * 200;
        },
        60000));
    QVERIFY2(unread <= unreadBound, qPrintable(QString::number(unread)));
    QVERIFY2(queued <= queuedBound, qPrintable(QString::number(queued)));
    for (int i = 0; i < kRooms; ++i)
        QVERIFY(relay.server().member(QStringLiteral("FLOOD%1").arg(i), 'b'));
}

void TestRelayPressure::heldBackSenderLosesNoText() {
    RelayFixture relay;
    QVERIFY(relay.start());
    TestClient a, b;
    QVERIFY(a.join(relay.url(QStringLiteral("HOLD2345"), 'a', kSecretA)));
    QVERIFY(b.join(relay.url(QStringLiteral("HOLD2345"), 'b', kSecretB)));
    b.texts.clear();
    // Far more than the relay reads at once, written before it gets a chance to read.
    constexpr int kCount = 3000;
    const QString filler(2000, QLatin1Char('s'));
    for (int i = 0; i < kCount; ++i) {
        Msg state(MsgType::state);
        state.mode = filler;
        state.battery = i;
        a.sendText(state.encode());
    }
    qint64 unread = 0;
    qint64 heldBack = 0;
    QVERIFY(spinUntil(
        [&] {
            unread = qMax(unread, relay.server().unreadBytes());
            heldBack = qMax(heldBack, a.socket().bytesToWrite());
            return b.texts.size() >= kCount;
        },
        60000));
    // The sender waited in TCP while the relay held no more than its small read buffer.
    QVERIFY2(unread <= Session::kReadBufferBytes, qPrintable(QString::number(unread)));
    QVERIFY(heldBack > 1024 * 1024);
    for (int i = 0; i < kCount; ++i)
        QCOMPARE(b.msg(i)->battery, qint64(i));
}

QTEST_GUILESS_MAIN(TestRelayPressure)
#include "tst_relaypressure.moc"
