// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/LiveActivityController.h"
#include "platform/testing/FakeLiveActivityService.h"
#include "tests/device/LiveTestRecords.h"
#include "tests/device/StderrCapture.h"

#include <QTest>

using namespace amarel;
using ContentState = AmarelActivityAttributes::ContentState;

// The controller's decisions against an in-memory service.
class TestLiveController : public QObject {
    Q_OBJECT

    std::unique_ptr<LiveActivityController> m_controller;
    // The controller takes ownership of the fake when init() moves it in, so the test keeps only
    // this raw pointer to read the fake's records; it is valid only as long as the controller that
    // owns the fake.
    FakeLiveActivityService* m_service = nullptr;

    // Starts an activity for Ana with `state` and waits for it.
    bool startFor(const QString& name, const ContentState& state) {
        // The third argument is the permission to start. The start is answered on a later turn of
        // the event loop, so the helper waits up to 5000 ms for requestPending() to clear. It
        // reports success only if an activity id is then held, so a failed or refused start
        // returns false rather than timing out.
        m_controller->sync(name, state, true);
        return QTest::qWaitFor([&] { return !m_controller->requestPending(); }, 5000) &&
               m_controller->activity().has_value();
    }

private slots:
    // QtTest runs init() before every test function, so each test gets a fresh fake service and
    // controller with no requests, updates or activities carried over.
    void init() {
        auto service = std::make_unique<FakeLiveActivityService>();
        // The pointer has to be taken before std::move(service), because after the move the
        // unique_ptr is empty.
        m_service = service.get();
        m_controller = std::make_unique<LiveActivityController>(std::move(service));
    }
    // Destroying the controller here also destroys the fake it owns, which leaves m_service
    // dangling until the next init() replaces it.
    void cleanup() { m_controller.reset(); }

    // The first sync's state is both the content the activity is created with and what last()
    // reports. The name goes into the activity's attributes and stays readable through lastName().
    void startsWithTheStateOfTheCall() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        const auto live = m_service->liveActivities();
        QCOMPARE(live.size(), 1);
        QCOMPARE(live[0].attributes.partnerName, QStringLiteral("Ana"));
        QCOMPARE(live[0].content, liveState(80));
        QCOMPARE(*m_controller->last(), liveState(80));
        QCOMPARE(m_controller->lastName(), QStringLiteral("Ana"));
    }

    // The controller can also borrow a service by reference, and here the service outlives it. The
    // counts after the scope show two things: the update for 79 reached the service before the
    // controller was destroyed, and destroying the controller did not end the live activity.
    void aServiceOwnedElsewhere() {
        FakeLiveActivityService service;
        {
            LiveActivityController controller(service);
            controller.sync(QStringLiteral("Ana"), liveState(80), true);
            // activity() is empty until the start request has been answered, so this polls the
            // event loop until it is set.
            QTRY_VERIFY(controller.activity());
            controller.sync(QStringLiteral("Ana"), liveState(79), true);
        }
        QCOMPARE(service.updates().size(), 1);
        QCOMPARE(service.liveActivities().size(), 1);
    }

    // Once an activity exists, the start flag no longer matters for updates. Three syncs of the
    // same new state send exactly one update, and no further start request is made: requestCount
    // stays at 1.
    void identicalSyncsUpdateOnce() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        m_controller->sync(QStringLiteral("Ana"), liveState(80, true), true);
        m_controller->sync(QStringLiteral("Ana"), liveState(80, true), false);
        m_controller->sync(QStringLiteral("Ana"), liveState(80, true), true);
        QCOMPARE(m_service->updates().size(), 1);
        // Each recorded update is a pair whose second member is the content state that was sent.
        QCOMPARE(m_service->updates()[0].second, liveState(80, true));
        QCOMPARE(m_service->requestCount(), 1);
    }

    // A sync whose state equals the one the activity was started with is compared against last()
    // and sends nothing.
    void unchangedStateAfterStartSendsNothing() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QCOMPARE(m_service->updates().size(), 0);
    }

    // A change in the battery value alone is enough to send an update, even without permission to
    // start, because an activity already exists.
    void batteryAloneUpdates() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        m_controller->sync(QStringLiteral("Ana"), liveState(79), false);
        QCOMPARE(m_service->updates().size(), 1);
        QCOMPARE(m_service->updates()[0].second.partnerBattery, 79);
        QCOMPARE(m_controller->last()->partnerBattery, 79);
    }

    // Without permission to start and with no activity, neither sync makes a request. qWait(0)
    // lets queued events run, so a deferred request would still be counted. The later start uses
    // the state of its own call, 60, not either of the earlier states.
    void canStartFalseNeverStarts() {
        m_controller->sync(QStringLiteral("Ana"), liveState(80), false);
        m_controller->sync(QStringLiteral("Ana"), liveState(70), false);
        QTest::qWait(0);
        QCOMPARE(m_service->requestCount(), 0);
        QVERIFY(!m_controller->activity());
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(60)));
        QCOMPARE(m_service->liveActivities().value(0).content, liveState(60));
    }

    // After the service reports the activity as dismissed, a sync without permission to start
    // drops the stale id instead of updating it, and makes no new request. The next permitted
    // start creates a different id, and the dismissed activity is no longer listed.
    void afterADismissalAFreshActivity() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        const QString first = *m_controller->activity();
        m_service->dismiss(first);
        m_controller->sync(QStringLiteral("Ana"), liveState(79), false);
        QVERIFY(!m_controller->activity());
        QCOMPARE(m_service->updates().size(), 0);
        QCOMPARE(m_service->requestCount(), 1);
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(79)));
        QVERIFY(*m_controller->activity() != first);
        QCOMPARE(m_service->liveActivities().size(), 1);
    }

    // The leftover is planted directly in the fake, so the controller never started it. endAll()
    // still ends it, and it does so asynchronously, hence the polling comparison.
    void endAllEndsLeftoversOfAnEarlierRun() {
        const QString leftover = m_service->addLeftover({QStringLiteral("Old")}, liveState(3));
        m_controller->endAll();
        QTRY_COMPARE(m_service->liveActivities().size(), 0);
        QCOMPARE(m_service->state(leftover), LiveActivityService::ActivityState::Dismissed);
    }

    // The leftover for the same name is ended on the way to starting, so once things settle only
    // one activity remains: the one the controller now holds.
    void startingEndsLeftoversFirst() {
        m_service->addLeftover({QStringLiteral("Ana")}, liveState(3));
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        QTRY_COMPARE(m_service->liveActivities().size(), 1);
        QCOMPARE(m_service->liveActivities()[0].id, *m_controller->activity());
    }

    // endAll() clears the activity id and last state at once but keeps the name. The service's
    // list only empties later, which is why only that check polls.
    void endAllForgetsTheActivityButKeepsTheName() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        m_controller->endAll();
        QVERIFY(!m_controller->activity());
        QVERIFY(!m_controller->last());
        QCOMPARE(m_controller->lastName(), QStringLiteral("Ana"));
        QTRY_COMPARE(m_service->liveActivities().size(), 0);
    }

    // With no host every state change fails alike: the console hears of it once, and again
    // only when the cause changes or after a request went through.
    void failedRequestPrintsOncePerCause() {
        m_service->setRequestError(QStringLiteral("the host is away"));
        StderrCapture err;
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QTRY_VERIFY(!m_controller->requestPending());
        // There is no activity and no permission to start, so this sync makes no request and does
        // not raise requestCount.
        m_controller->sync(QStringLiteral("Ana"), liveState(80), false);
        // This is the second request under the same error text, so it fails without printing.
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QTRY_VERIFY(!m_controller->requestPending());
        m_service->setRequestError(QStringLiteral("the bus is gone"));
        m_controller->sync(QStringLiteral("Ana"), liveState(70), true);
        QTRY_VERIFY(!m_controller->requestPending());
        m_service->setRequestError(QString());
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(60)));
        m_controller->endAll();
        m_service->setRequestError(QStringLiteral("the bus is gone"));
        m_controller->sync(QStringLiteral("Ana"), liveState(50), true);
        QTRY_VERIFY(!m_controller->requestPending());
        const QByteArray text = err.text();
        err.restore();
        // Trace of the five requests: the first fails with "host is away" and prints. The second
        // fails with the same text and stays silent. The third fails with a new cause and prints.
        // The fourth succeeds. The fifth fails with the same text as the third, yet prints again,
        // because a request went through in between.
        QCOMPARE(text, QByteArray("[live] request failed: the host is away\n"
                                  "[live] request failed: the bus is gone\n"
                                  "[live] request failed: the bus is gone\n"));
        QCOMPARE(m_service->requestCount(), 5);
        // A failed start leaves no activity and no last state behind, so a later sync with the
        // same state is not suppressed as unchanged.
        QVERIFY(!m_controller->activity());
        QVERIFY(!m_controller->last());
    }

    void newNameWithoutCanStartKeepsTheOldActivity() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        const QString first = *m_controller->activity();
        m_controller->sync(QStringLiteral("Bea"), liveState(10), false);
        QCOMPARE(m_service->updates().size(), 0);
        QCOMPARE(m_service->liveActivities().size(), 1);
        QCOMPARE(m_service->liveActivities()[0].content, liveState(80));
        QCOMPARE(*m_controller->activity(), first);

        QVERIFY(startFor(QStringLiteral("Bea"), liveState(10)));
        QTRY_COMPARE(m_service->liveActivities().size(), 1);
        QCOMPARE(m_service->liveActivities()[0].attributes.partnerName, QStringLiteral("Bea"));
        QCOMPARE(m_controller->lastName(), QStringLiteral("Bea"));
    }

    // While the service reports activities as switched off, syncs do nothing at all, even with
    // permission to start and a new name: no update, no request beyond the first start, and no
    // console output.
    void switchedOffDoesNothing() {
        QVERIFY(startFor(QStringLiteral("Ana"), liveState(80)));
        m_service->setActivitiesEnabled(false);
        StderrCapture err;
        m_controller->sync(QStringLiteral("Ana"), liveState(1), true);
        m_controller->sync(QStringLiteral("Bea"), liveState(1), true);
        QTest::qWait(0);
        QCOMPARE(err.text(), QByteArray());
        QCOMPARE(m_service->updates().size(), 0);
        QCOMPARE(m_service->requestCount(), 1);
    }

    // The platform answers a request later; syncs meanwhile are not lost and start nothing.
    void syncsDuringARequestCollapseIntoOne() {
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        // The request is still open right after sync() returns, which is what lets the next two
        // syncs arrive while it is pending.
        QVERIFY(m_controller->requestPending());
        m_controller->sync(QStringLiteral("Ana"), liveState(79), true);
        m_controller->sync(QStringLiteral("Ana"), liveState(78), true);
        QTRY_VERIFY(!m_controller->requestPending());
        QCOMPARE(m_service->requestCount(), 1);
        QCOMPARE(m_service->updates().size(), 1);
        // The two syncs made during the pending start are not turned into extra start requests.
        // Only the latest state, 78, is sent as a single update once the start completes, and
        // last() records it.
        QCOMPARE(m_service->updates()[0].second, liveState(78));
        QCOMPARE(*m_controller->last(), liveState(78));
    }

    void sameStateDuringARequestSendsNoUpdate() {
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        QTRY_VERIFY(!m_controller->requestPending());
        QCOMPARE(m_service->requestCount(), 1);
        // The second sync repeats the state the start was made with, so after the start completes
        // nothing differs and no update is sent.
        QCOMPARE(m_service->updates().size(), 0);
    }

    // Unpairing while the platform is still starting an activity must not leave it behind.
    void endAllDuringARequestEndsWhatItStarts() {
        m_controller->sync(QStringLiteral("Ana"), liveState(80), true);
        m_controller->endAll();
        // endAll() abandons the pending request immediately rather than waiting for its answer.
        QVERIFY(!m_controller->requestPending());
        // A sync without permission to start, made while the abandoned start is still in flight,
        // must not take over the activity it produces.
        m_controller->sync(QStringLiteral("Ana"), liveState(80), false);
        // When the abandoned start completes, the controller ends what it started. qWait(0) then
        // lets any work queued after that end run before the final checks.
        QTRY_VERIFY(m_service->endCount() >= 1);
        QTest::qWait(0);
        QCOMPARE(m_service->liveActivities().size(), 0);
        QVERIFY(!m_controller->activity());
        QCOMPARE(m_service->requestCount(), 1);
    }
};

// The tests need a running event loop for qWaitFor and the QTRY macros but no GUI, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestLiveController)
#include "tst_livecontroller.moc"
