// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/VirtualClock.h"

#include <QTest>

using namespace amarel;
using namespace std::chrono_literals;

class TestClock : public QObject {
    Q_OBJECT
private slots:
    // Two single-shot timers started out of order must fire by expiry time, and each callback must
    // see now() equal to its own expiry, not the end of the advance.
    void timersFireInExpiryOrder();
    void repeatingTimerFiresEachInterval();
    void restartReplacesPendingExpiry();
    void timerDestroyedInsideItsCallback();
    void singleShotSkippedWhenContextIsGone();
    void singleShotOnSystemClock();
};

void TestClock::timersFireInExpiryOrder() {
    VirtualClock clock;
    const QDateTime start = clock.now();
    QList<QPair<QString, qint64>> fired;
    auto a = clock.createTimer();
    auto b = clock.createTimer();
    a->setSingleShot(true);
    b->setSingleShot(true);
    a->setCallback([&] { fired.append({"a", start.msecsTo(clock.now())}); });
    b->setCallback([&] { fired.append({"b", start.msecsTo(clock.now())}); });
    a->start(300ms);
    b->start(100ms);
    clock.advance(250ms);
    // Advancing 250 ms passes only b's 100 ms expiry, and b records 100 rather than 250.
    QCOMPARE(fired, (QList<QPair<QString, qint64>>{{"b", 100}}));
    clock.advance(50ms);
    QCOMPARE(fired.last(), (QPair<QString, qint64>{"a", 300}));
    QCOMPARE(start.msecsTo(clock.now()), 300);
    // Single-shot timers that have fired no longer count as active.
    QCOMPARE(clock.activeTimers(), 0);
}

void TestClock::repeatingTimerFiresEachInterval() {
    VirtualClock clock;
    int ticks = 0;
    auto t = clock.createTimer();
    t->setCallback([&] { ++ticks; });
    t->start(25s);
    clock.advance(99s);
    // A 25 s repeating timer over 99 s fires at 25, 50 and 75 s; the fourth tick at 100 s is not
    // reached.
    QCOMPARE(ticks, 3);
    t->stop();
    clock.advance(100s);
    QCOMPARE(ticks, 3);
}

void TestClock::restartReplacesPendingExpiry() {
    VirtualClock clock;
    int fired = 0;
    auto t = clock.createTimer();
    t->setSingleShot(true);
    t->setCallback([&] { ++fired; });
    t->start(2800ms);
    clock.advance(2000ms);
    // Restarting at 2000 ms moves the expiry to 4800 ms and drops the pending one at 2800 ms, so
    // nothing fires at 4000 ms and exactly one shot fires at 4800 ms.
    t->start(2800ms);
    clock.advance(2000ms);
    QCOMPARE(fired, 0);
    clock.advance(800ms);
    QCOMPARE(fired, 1);
}

void TestClock::timerDestroyedInsideItsCallback() {
    VirtualClock clock;
    std::unique_ptr<Timer> t = clock.createTimer();
    auto other = clock.createTimer();
    bool otherFired = false;
    // The repeating timer destroys itself from its own callback at 1 s; advance must keep going
    // and still fire the other timer at 2 s.
    t->setCallback([&] { t.reset(); });
    other->setSingleShot(true);
    other->setCallback([&] { otherFired = true; });
    t->start(1s);
    other->start(2s);
    clock.advance(3s);
    QVERIFY(!t);
    QVERIFY(otherFired);
}

void TestClock::singleShotSkippedWhenContextIsGone() {
    VirtualClock clock;
    int fired = 0;
    auto* context = new QObject();
    clock.singleShot(1s, context, [&] { ++fired; });
    clock.singleShot(1s, nullptr, [&] { fired += 10; });
    delete context;
    clock.advance(2s);
    // Only the shot with no context runs (+10); the shot whose context was deleted before expiry
    // is skipped.
    QCOMPARE(fired, 10);
}

void TestClock::singleShotOnSystemClock() {
    bool fired = false;
    QObject context;
    Clock::system().singleShot(1ms, &context, [&] { fired = true; });
    // On the real clock the shot needs the event loop, which QTRY_VERIFY spins until it fires.
    QTRY_VERIFY(fired);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
