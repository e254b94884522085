// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/LiveActivityController.h"
#include "platform/linux/DBusLiveActivityService.h"
#include "tests/device/LiveTestRecords.h"
#include "tests/device/StderrCapture.h"
#include "tests/widget/HostBus.h"

#include <QTemporaryDir>
#include <QTest>

using namespace amarel;
using ContentState = AmarelActivityAttributes::ContentState;

// The controller with its D-Bus client against the real host (amarel-widget), which the
// private bus starts from the build tree's service file.
class TestLiveHost : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

    // Each call makes a new controller with its own D-Bus client. The tests use a separate
    // controller to stand for a separate run of the app.
    static std::unique_ptr<LiveActivityController> makeController() {
        return std::make_unique<LiveActivityController>(
            std::make_unique<DBusLiveActivityService>());
    }
    // Round trips over the bus to a host that may first have to be started take longer than the
    // fake, hence the 20000 ms limit. The function returns false if the request is still pending
    // then.
    static bool settle(LiveActivityController& controller) {
        return QTest::qWaitFor([&] { return !controller.requestPending(); }, 20000);
    }
    // Reads the activities the host itself lists, so the checks do not depend on what the
    // controller believes it holds.
    static QStringList hostIds() {
        QStringList ids;
        for (const QVariantMap& activity : hostbus::list())
            ids.append(activity.value(QStringLiteral("id")).toString());
        return ids;
    }

private slots:
    // m_data is a member, so the temporary directory the host uses for its data lives for the
    // whole test case.
    void initTestCase() { QVERIFY(hostbus::setDataDirectory(m_data.path())); }
    // The host outlives each test function, so every activity is dismissed and the host re-enabled
    // to give the next test an empty, switched-on host.
    void cleanup() {
        for (const QString& id : hostIds())
            hostbus::call(QStringLiteral("Dismiss"), {id});
        hostbus::setEnabled(true);
    }
    void cleanupTestCase() { QVERIFY(hostbus::stopHost()); }

    void identicalSyncsUpdateOnce() {
        HostSignals host;
        QSignalSpy updates(&host, &HostSignals::contentChanged);
        auto controller = makeController();
        controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QVERIFY(settle(*controller));
        QVERIFY(controller->activity());
        QCOMPARE(hostIds(), QStringList{*controller->activity()});

        controller->sync(QStringLiteral("Ana"), liveState(80, true), true);
        controller->sync(QStringLiteral("Ana"), liveState(80, true), true);
        // A last, different state: its update arrives after any the two above sent.
        controller->sync(QStringLiteral("Ana"), liveState(80, false), true);
        // Of the three syncs, the two identical ones produce one update and the differing last one
        // a second. The qWait(0) and recount then make sure no third contentChanged signal arrives
        // late.
        QTRY_COMPARE(updates.size(), 2);
        QTest::qWait(0);
        QCOMPARE(updates.size(), 2);
        // The second argument of contentChanged carries the content as the UTF-8 text of encode().
        QCOMPARE(updates.at(0).at(1).toString(), QString::fromUtf8(liveState(80, true).encode()));
        QCOMPARE(updates.at(1).at(1).toString(), QString::fromUtf8(liveState(80, false).encode()));
    }

    void batteryAloneUpdates() {
        HostSignals host;
        QSignalSpy updates(&host, &HostSignals::contentChanged);
        auto controller = makeController();
        controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QVERIFY(settle(*controller));
        controller->sync(QStringLiteral("Ana"), liveState(79), false);
        QTRY_COMPARE(updates.size(), 1);
        // The host's stored content is decoded back. A content that cannot be decoded yields an
        // empty result, which the next line rejects.
        const auto shown = ContentState::decode(
            hostbus::list().value(0).value(QStringLiteral("content")).toString().toUtf8());
        QVERIFY(shown);
        QCOMPARE(shown->partnerBattery, 79);
    }

    void canStartFalseNeverStarts() {
        auto controller = makeController();
        controller->sync(QStringLiteral("Ana"), liveState(80), false);
        controller->sync(QStringLiteral("Ana"), liveState(70), false);
        // Without permission to start, nothing goes over the bus, so no request is pending even
        // immediately after the sync.
        QVERIFY(!controller->requestPending());
        QVERIFY(hostIds().isEmpty());
        controller->sync(QStringLiteral("Ana"), liveState(60), true);
        QVERIFY(settle(*controller));
        QCOMPARE(hostbus::list().value(0).value(QStringLiteral("content")).toString(),
                 QString::fromUtf8(liveState(60).encode()));
    }

    void afterTheUsersDismissalAFreshActivity() {
        HostSignals host;
        QSignalSpy states(&host, &HostSignals::stateChanged);
        auto controller = makeController();
        controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QVERIFY(settle(*controller));
        QVERIFY(controller->activity());
        const QString first = *controller->activity();

        QCOMPARE(hostbus::call(QStringLiteral("Dismiss"), {first}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE(states.size(), 1);
        // The client learns of the dismissal from the same signal; let it be delivered.
        QTest::qWait(0);
        // The client learns of the dismissal asynchronously, so its view of the state is polled.
        QTRY_COMPARE(controller->service().state(first),
                     LiveActivityService::ActivityState::Dismissed);

        // Knowing the activity is dismissed, a sync without permission to start drops it, and no
        // new activity is made until a sync allows one.
        controller->sync(QStringLiteral("Ana"), liveState(79), false);
        QVERIFY(!controller->activity());
        QVERIFY(hostIds().isEmpty());
        controller->sync(QStringLiteral("Ana"), liveState(79), true);
        QVERIFY(settle(*controller));
        QVERIFY(controller->activity());
        QVERIFY(*controller->activity() != first);
        QCOMPARE(hostIds(), QStringList{*controller->activity()});
    }

    void endAllEndsLeftoversOfAnEarlierRun() {
        {
            auto earlierRun = makeController();
            earlierRun->sync(QStringLiteral("Ana"), liveState(80), true);
            QVERIFY(settle(*earlierRun));
        }
        // The earlier controller has already been destroyed, yet the host still lists its
        // activity, so destroying a controller does not end its activity.
        QCOMPARE(hostIds().size(), 1);
        // The host was restarted in between too.
        QVERIFY(hostbus::stopHost());

        HostSignals host;
        QSignalSpy states(&host, &HostSignals::stateChanged);
        auto controller = makeController();
        controller->endAll();
        QTRY_COMPARE(states.size(), 1);
        // The activity was still there after the host restart and was dismissed by the new
        // controller's endAll(). The second argument of stateChanged carries the new state as
        // text.
        QCOMPARE(states.at(0).at(1).toString(), QStringLiteral("dismissed"));
        QVERIFY(hostIds().isEmpty());
    }

    void switchedOffByTheUserDoesNothing() {
        auto controller = makeController();
        QCOMPARE(hostbus::setEnabled(false).type(), QDBusMessage::ReplyMessage);
        // The client's activitiesEnabled() follows the host asynchronously, so it is polled before
        // syncing.
        QTRY_VERIFY(!controller->service().activitiesEnabled());
        StderrCapture err;
        controller->sync(QStringLiteral("Ana"), liveState(80), true);
        // With the host switched off, the sync makes no request at all, so nothing is pending, and
        // the capture confirms that nothing was printed either.
        QVERIFY(!controller->requestPending());
        QCOMPARE(err.text(), QByteArray());
        err.restore();

        QCOMPARE(hostbus::setEnabled(true).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(controller->service().activitiesEnabled());
        controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QVERIFY(settle(*controller));
        QVERIFY(controller->activity());
    }
};

QTEST_GUILESS_MAIN(TestLiveHost)
#include "tst_livehost.moc"
