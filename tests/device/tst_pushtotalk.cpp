// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BridgeStatusPrinter.h"
#include "BundleFixture.h"
#include "device/PushToTalkBridge.h"
#include "platform/testing/FakePushToTalkPortal.h"

#include <QJsonArray>
#include <QTest>

using namespace amarel;
using Status = PushToTalkBridge::Status;

namespace {
// A bridge on a fake portal, with every callback recorded.
struct Rig {
    // Declared before bridge, so it is constructed first and destroyed after the bridge that was
    // given its info.
    BundleFixture bundle;
    // Ownership of the fake moves into the bridge, so this pointer is only for driving the fake
    // and reading its record of calls.
    FakePushToTalkPortal* portal;
    std::unique_ptr<PushToTalkBridge> bridge;
    // Every status the bridge reports, in the order it reports them.
    QList<Status> statuses;
    QStringList events; // "begin", "end", "token"

    explicit Rig(const QJsonObject& info = BundleFixture::enabled(),
                 const QString& code = QStringLiteral("K7Q2M9XD"))
        : bundle(info) {
        auto fake = std::make_unique<FakePushToTalkPortal>();
        portal = fake.get();
        bridge = std::make_unique<PushToTalkBridge>(code, std::move(fake), *bundle.info);
        // The callbacks capture this, so they always write into this particular Rig.
        bridge->onStatus = [this](const Status& s) { statuses.append(s); };
        bridge->onToken = [this](const QByteArray&) { events.append(QStringLiteral("token")); };
        bridge->onBeginTransmitting = [this] { events.append(QStringLiteral("begin")); };
        bridge->onEndTransmitting = [this] { events.append(QStringLiteral("end")); };
    }

    // Start and let the fake portal create the session and bind the shortcut.
    bool join() {
        bridge->start();
        portal->answerSession();
        // Two recorded calls means the session answer was delivered and the bridge went on to
        // request the shortcut binding.
        if (!QTest::qWaitFor([&] { return portal->calls.size() == 2; }, 5000))
            return false;
        // Only the fake's confirmation of the binding moves the bridge to joined.
        portal->bound();
        return QTest::qWaitFor([&] { return bridge->status() == Status::joined(); }, 5000);
    }
};
} // namespace

class TestPushToTalk : public QObject {
    Q_OBJECT
private slots:
    void isEnabledInBuild_data();
    void isEnabledInBuild();
    void statusEquality();
    void channelUUID();
    void descriptorName();
    void participantName();
    void disabledBuildReportsOnceAndCallsNothing();
    void enabledBuildStartsThenJoins();
    void failedSessionCarriesItsText();
    void systemShortcutBeginsAndEnds();
    void requestWhileNotJoined_data();
    void requestWhileNotJoined();
    void requestWhileJoinedIsGranted();
    void stopEndsASystemTransmission();
    void leavingTheChannel();
};

void TestPushToTalk::isEnabledInBuild_data() {
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<bool>("enabled");
    const QString key = QStringLiteral("AmarelPTTEnabled");
    // Only a string equal to "YES" ignoring case enables the feature. A boolean, a number, a
    // padded string or a missing key all leave it disabled.
    QTest::newRow("YES") << QJsonObject{{key, "YES"}} << true;
    QTest::newRow("lower case") << QJsonObject{{key, "yes"}} << true;
    QTest::newRow("mixed case") << QJsonObject{{key, "yEs"}} << true;
    QTest::newRow("NO") << QJsonObject{{key, "NO"}} << false;
    QTest::newRow("Boolean true") << QJsonObject{{key, true}} << false;
    QTest::newRow("number") << QJsonObject{{key, 1}} << false;
    QTest::newRow("padded") << QJsonObject{{key, " YES"}} << false;
    QTest::newRow("missing") << QJsonObject{} << false;
}

void TestPushToTalk::isEnabledInBuild() {
    QFETCH(QJsonObject, info);
    QFETCH(bool, enabled);
    BundleFixture bundle(info);
    QCOMPARE(PushToTalkBridge::isEnabledInBuild(*bundle.info), enabled);
}

void TestPushToTalk::statusEquality() {
    QCOMPARE(Status::failed("left"), Status::failed("left"));
    QVERIFY(!(Status::failed("left") == Status::failed("denied")));
    // failed with empty text and disabled are different kinds of status, so they are unequal even
    // though neither carries any text.
    QVERIFY(!(Status::failed("") == Status::disabled()));
    QVERIFY(!(Status::starting() == Status::joined()));
    QCOMPARE(Status::joined(), Status::joined());
}

void TestPushToTalk::channelUUID() {
    // Bytes in digest order, no version or variant bits set.
    QCOMPARE(PushToTalkBridge::channelUUID("K7Q2M9XD"),
             QUuid(QStringLiteral("5d8263b0-e647-1942-1f79-ce137ab1da84")));
    QCOMPARE(PushToTalkBridge::channelUUID(QString::fromUtf8("ÄBC12345")),
             QUuid(QStringLiteral("b13b48ad-bdb3-e0db-7e11-5a2e1ede80a6")));
    // The UUID depends only on the code: two rigs with the default code agree, and a code
    // differing in its last character gives another UUID.
    Rig a, b;
    QCOMPARE(a.bridge->channelUUID(), b.bridge->channelUUID());
    Rig c(BundleFixture::enabled(), QStringLiteral("K7Q2M9XE"));
    QVERIFY(a.bridge->channelUUID() != c.bridge->channelUUID());
}

void TestPushToTalk::descriptorName() {
    Rig rig;
    // With no partner name set, the name defaults to "Amarel", and the descriptor joins the two
    // names with a middle dot. A name set before joining is the one used in the bind call.
    QCOMPARE(rig.bridge->partnerName(), QStringLiteral("Amarel"));
    QCOMPARE(rig.bridge->descriptorName(), QString::fromUtf8("Amarel \u00B7 Amarel"));
    rig.bridge->setPartnerName(QStringLiteral("Anna"));
    QVERIFY(rig.join());
    QCOMPARE(rig.portal->calls,
             (QStringList{"createSession", QString::fromUtf8("bind Amarel \u00B7 Anna")}));
}

void TestPushToTalk::participantName() {
    Rig rig;
    rig.bridge->setPartnerName(QStringLiteral("Anna"));
    // The "speaker" value is used only when it is a string. A number or a missing key falls back
    // to the partner name.
    QCOMPARE(rig.bridge->participantName({{"speaker", "Ben"}}), QStringLiteral("Ben"));
    QCOMPARE(rig.bridge->participantName({{"speaker", 7}}), QStringLiteral("Anna"));
    QCOMPARE(rig.bridge->participantName({}), QStringLiteral("Anna"));
}

void TestPushToTalk::disabledBuildReportsOnceAndCallsNothing() {
    Rig rig(BundleFixture::disabled());
    rig.bridge->start();
    // A disabled build reports disabled synchronously from start() and never reaches the portal.
    QCOMPARE(rig.statuses, QList<Status>{Status::disabled()});
    QTest::qWait(50); // let anything queued run: nothing more may come
    QCOMPARE(rig.statuses, QList<Status>{Status::disabled()});
    QVERIFY(rig.portal->calls.isEmpty());
    QVERIFY(!rig.bridge->requestBeginTransmitting());
}

void TestPushToTalk::enabledBuildStartsThenJoins() {
    Rig rig;
    rig.bridge->start();
    QCOMPARE(rig.statuses, QList<Status>{Status::starting()});
    QCOMPARE(rig.portal->calls, QStringList{"createSession"});
    rig.portal->answerSession();
    // The fake delivers its answer on a later turn of the event loop, so the bind call is not yet
    // recorded.
    QCOMPARE(rig.portal->calls.size(), 1); // answers arrive on a later turn
    QTRY_COMPARE(rig.portal->calls.size(), 2);
    // Binding has been requested but not confirmed, so the bridge still reports starting.
    QCOMPARE(rig.bridge->status(), Status::starting());
    rig.portal->bound();
    QTRY_COMPARE(rig.statuses, (QList<Status>{Status::starting(), Status::joined()}));
    QVERIFY(rig.events.isEmpty());
}

void TestPushToTalk::failedSessionCarriesItsText() {
    Rig rig;
    rig.bridge->start();
    rig.portal->answerSession(QStringLiteral("Global shortcuts are not allowed"));
    // The portal's error text becomes the text of the failed status, and no binding is attempted
    // after the failure.
    QTRY_COMPARE(rig.statuses, (QList<Status>{Status::starting(),
                                              Status::failed("Global shortcuts are not allowed")}));
    QCOMPARE(rig.portal->calls, QStringList{"createSession"});
    QVERIFY(!rig.bridge->requestBeginTransmitting());
}

void TestPushToTalk::systemShortcutBeginsAndEnds() {
    Rig rig;
    QVERIFY(rig.join());
    rig.portal->activate();
    // The shortcut's press is delivered on a later turn, so no event is recorded yet.
    QVERIFY(rig.events.isEmpty());
    QTRY_COMPARE(rig.events, QStringList{"begin"});
    rig.portal->deactivate();
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end"}));
    // A stray release without a press is not a transmission.
    rig.portal->deactivate();
    QTest::qWait(20);
    QCOMPARE(rig.events, (QStringList{"begin", "end"}));
    QCOMPARE(rig.bridge->status(), Status::joined());
}

void TestPushToTalk::requestWhileNotJoined_data() {
    QTest::addColumn<QString>("stage");
    // Each row is a stage short of joined. "session" has the session answered but the shortcut
    // never confirmed, and "left" closes the portal after joining. A request at any of these
    // stages is refused and produces no event.
    QTest::newRow("before start") << "created";
    QTest::newRow("starting") << "starting";
    QTest::newRow("session made, shortcut not bound") << "session";
    QTest::newRow("failed") << "failed";
    QTest::newRow("left") << "left";
}

void TestPushToTalk::requestWhileNotJoined() {
    QFETCH(QString, stage);
    Rig rig;
    if (stage == "left") {
        QVERIFY(rig.join());
        rig.portal->close();
        QTRY_COMPARE(rig.bridge->status(), Status::failed("left"));
    } else if (stage != "created") {
        rig.bridge->start();
        if (stage == "session")
            rig.portal->answerSession();
        if (stage == "failed")
            rig.portal->answerSession(QStringLiteral("no"));
        QTest::qWait(20);
    }
    QVERIFY(!rig.bridge->requestBeginTransmitting());
    QTest::qWait(20);
    QVERIFY(rig.events.isEmpty());
}

void TestPushToTalk::requestWhileJoinedIsGranted() {
    Rig rig;
    QVERIFY(rig.join());
    // The request is granted at once, but the begin event follows on a later turn.
    QVERIFY(rig.bridge->requestBeginTransmitting());
    QVERIFY(rig.events.isEmpty());
    QTRY_COMPARE(rig.events, QStringList{"begin"});
    // Holding on: a second request does not begin twice.
    QVERIFY(rig.bridge->requestBeginTransmitting());
    rig.bridge->stopTransmitting();
    // The end event is also queued, so right after stopping only the begin event is recorded.
    QVERIFY(rig.events.size() == 1);
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end"}));
    // A press and release within one turn of the event loop still begins and ends, in order.
    QVERIFY(rig.bridge->requestBeginTransmitting());
    rig.bridge->stopTransmitting();
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end", "begin", "end"}));
    // The transmissions did not change the joined status.
    QCOMPARE(rig.statuses.last(), Status::joined());
}

void TestPushToTalk::stopEndsASystemTransmission() {
    Rig rig;
    QVERIFY(rig.join());
    rig.portal->activate();
    QTRY_COMPARE(rig.events, QStringList{"begin"});
    // stopTransmitting() also ends a transmission the portal began, so the key's later release has
    // nothing left to end.
    rig.bridge->stopTransmitting();
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end"}));
    rig.portal->deactivate(); // the key comes up later: nothing more
    QTest::qWait(20);
    QCOMPARE(rig.events, (QStringList{"begin", "end"}));
}

void TestPushToTalk::leavingTheChannel() {
    Rig rig;
    QVERIFY(rig.join());
    rig.portal->activate();
    QTRY_COMPARE(rig.events, QStringList{"begin"});
    rig.portal->close();
    // Closing the portal ends the transmission in progress and reports the bridge as failed with
    // the text "left", after which requests are refused.
    QTRY_COMPARE(rig.statuses.last(), Status::failed("left"));
    QCOMPARE(rig.events, (QStringList{"begin", "end"}));
    QVERIFY(!rig.bridge->requestBeginTransmitting());
    // Joining again is reported as such.
    rig.portal->bound();
    QTRY_COMPARE(rig.bridge->status(), Status::joined());
    QVERIFY(rig.bridge->requestBeginTransmitting());
    // The token callback was never called along this path.
    QVERIFY(!rig.events.contains("token"));
}

// A core application supplies the event loop that the portal's delayed answers and the QTRY macros
// need.
QTEST_GUILESS_MAIN(TestPushToTalk)
#include "tst_pushtotalk.moc"
