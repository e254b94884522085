// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EpollEventDispatcher.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <sys/socket.h>
#include <unistd.h>

using namespace amarel;

namespace {
// Upper bound for the QTRY waits below; each check passes as soon as its condition holds, so the
// bound only matters on failure.
constexpr int kWaitMs = 10000;

// Logs the id of every timer event in arrival order. With stopAfter above zero, a timer kills
// itself from its own handler once its id has fired that many times; the default -1 never kills.
class TimerRecorder : public QObject {
public:
    QList<int> fired;
    int stopAfter = -1;

protected:
    void timerEvent(QTimerEvent* event) override {
        fired.append(event->timerId());
        // With stopAfter 3, the third event of an id kills it, so that id can appear at most three
        // times in fired.
        if (stopAfter > 0 && fired.count(event->timerId()) == stopAfter)
            killTimer(event->timerId());
    }
};
} // namespace

// Runs under the load tools' epoll dispatcher (installed by main below) and checks what they
// need of an event loop: timers, socket notifiers, posted and cross-thread events, nested loops.
class TestEpollDispatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isInstalled();
    void timersFireInDeadlineOrder();
    void repeatingTimerAndKillFromHandler();
    void timerBookkeeping();
    void zeroTimerRunsEachPass();
    void socketNotifiers();
    void notifierDisabledAndDescriptorReused();
    void interestChangedWithinOnePass();
    void crossThreadWakeUp();
    void nestedLoopAndDeferredDelete();
};

void TestEpollDispatcher::isInstalled() {
    // Confirms that main really installed the epoll dispatcher, so the other tests exercise it and
    // not Qt's default one.
    QVERIFY(qobject_cast<EpollEventDispatcher*>(QAbstractEventDispatcher::instance()));
}

void TestEpollDispatcher::timersFireInDeadlineOrder() {
    QStringList order;
    // The timers are registered as 30, 10, 20, so the expected order 10, 20, 30 proves sorting by
    // deadline rather than by registration, including for a coarse timer among precise ones.
    QTimer::singleShot(30, Qt::PreciseTimer, this, [&] { order.append(QStringLiteral("30")); });
    QTimer::singleShot(10, Qt::PreciseTimer, this, [&] { order.append(QStringLiteral("10")); });
    QTimer::singleShot(20, Qt::CoarseTimer, this, [&] { order.append(QStringLiteral("20")); });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, kWaitMs);
    QCOMPARE(order, (QStringList{"10", "20", "30"}));
}

void TestEpollDispatcher::repeatingTimerAndKillFromHandler() {
    TimerRecorder recorder;
    recorder.stopAfter = 3;
    // A 1 ms repeating timer, killed by the recorder after its third event.
    const int id = recorder.startTimer(1);
    QVERIFY(id > 0);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.fired.size(), 3, kWaitMs);
    // Killed in its own handler: a later timer fires, this one no more.
    bool later = false;
    // Lets the loop run past several more 1 ms deadlines; fired must still hold the id exactly
    // three times afterwards.
    QTimer::singleShot(20, this, [&] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, kWaitMs);
    QCOMPARE(recorder.fired, (QList<int>{id, id, id}));
}

void TestEpollDispatcher::timerBookkeeping() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    TimerRecorder recorder;
    // Intervals of one and two minutes never fire during the test. The bounds checked below leave
    // ten seconds of slack for a slow run.
    const int a = recorder.startTimer(60000);
    const int b = recorder.startTimer(120000, Qt::PreciseTimer);
    const QList<QAbstractEventDispatcher::TimerInfo> infos =
        dispatcher->registeredTimers(&recorder);
    QCOMPARE(infos.size(), 2);
    QVERIFY(dispatcher->remainingTime(a) > 50000 && dispatcher->remainingTime(a) <= 60000);
    QVERIFY(dispatcher->remainingTime(b) > 110000);
    QVERIFY(dispatcher->unregisterTimer(a));
    // After unregistering, the id is unknown: remainingTime gives -1 and a second unregisterTimer
    // gives false.
    QCOMPARE(dispatcher->remainingTime(a), -1);
    QVERIFY(!dispatcher->unregisterTimer(a));
    // Removes b, the last timer of the recorder, which leaves the list empty.
    QVERIFY(dispatcher->unregisterTimers(&recorder));
    QVERIFY(dispatcher->registeredTimers(&recorder).isEmpty());
    // A destroyed object takes its timers along.
    {
        TimerRecorder gone;
        // gone is destroyed with its 5 ms timer still running. The 30 ms wait below takes the loop
        // past that deadline, and the pass must not deliver an event to the dead object.
        gone.startTimer(5);
    }
    bool later = false;
    QTimer::singleShot(30, this, [&] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, kWaitMs);
}

// A 0 ms timer fires once per loop pass; reaching five passes shows that the dispatcher does not
// block in epoll while such a timer is due.
void TestEpollDispatcher::zeroTimerRunsEachPass() {
    int passes = 0;
    QTimer zero;
    zero.setInterval(0);
    connect(&zero, &QTimer::timeout, this, [&] { ++passes; });
    zero.start();
    QTRY_VERIFY_WITH_TIMEOUT(passes >= 5, kWaitMs);
    zero.stop();
}

void TestEpollDispatcher::socketNotifiers() {
    int fds[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    // Read and write notifiers on the same descriptor, so the dispatcher must merge both interests
    // for one fd.
    QSocketNotifier readable(fds[1], QSocketNotifier::Read);
    QSocketNotifier writable(fds[1], QSocketNotifier::Write);
    QByteArray got;
    int writes = 0;
    connect(&readable, &QSocketNotifier::activated, this, [&] {
        char buffer[64];
        const ssize_t n = ::read(fds[1], buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
    });
    connect(&writable, &QSocketNotifier::activated, this, [&] {
        ++writes;
        // The socket stays writable, so disabling it here limits it to one activation; later this
        // is checked to still be one.
        writable.setEnabled(false);
    });
    QTRY_COMPARE_WITH_TIMEOUT(writes, 1, kWaitMs);
    QCOMPARE(::write(fds[0], "ping", 4), ssize_t(4));
    QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("ping"), kWaitMs);
    // Hang-up of the peer is reported as readable.
    bool hangUp = false;
    // Drops the first read handler so that only the hang-up handler below reads from fds[1].
    disconnect(&readable, nullptr, this, nullptr);
    connect(&readable, &QSocketNotifier::activated, this, [&] {
        char buffer[8];
        // A read of 0 means end of file after the peer closed. Disabling matters because end of
        // file stays readable and would fire on every pass.
        if (::read(fds[1], buffer, sizeof buffer) == 0) {
            hangUp = true;
            readable.setEnabled(false);
        }
    });
    ::close(fds[0]);
    QTRY_VERIFY_WITH_TIMEOUT(hangUp, kWaitMs);
    QCOMPARE(writes, 1);
    ::close(fds[1]);
}

void TestEpollDispatcher::notifierDisabledAndDescriptorReused() {
    int first[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, first), 0);
    const int number = first[1];
    // The descriptor is closed while its notifier still exists, so a new socket can be given the
    // same number before the stale registration goes away.
    auto* stale = new QSocketNotifier(number, QSocketNotifier::Read);
    // Closed before its notifier goes: the number can come back for another socket.
    ::close(first[1]);
    int second[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, second), 0);
    // The stale notifier is deleted only after its number may already belong to the new pair; the
    // fresh notifier on that number must still work.
    delete stale;
    // Watches whichever end of the new pair got the old number, else the second end; peer is the
    // other end.
    const int reused = second[0] == number ? second[0] : second[1];
    const int peer = reused == second[0] ? second[1] : second[0];
    QSocketNotifier fresh(reused, QSocketNotifier::Read);
    bool readable = false;
    connect(&fresh, &QSocketNotifier::activated, this, [&] {
        char c;
        if (::read(reused, &c, 1) == 1)
            readable = true;
    });
    QCOMPARE(::write(peer, "x", 1), ssize_t(1));
    QTRY_VERIFY_WITH_TIMEOUT(readable, kWaitMs);
    ::close(first[0]);
    ::close(second[0]);
    ::close(second[1]);
}

void TestEpollDispatcher::interestChangedWithinOnePass() {
    int fds[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    QSocketNotifier readable(fds[1], QSocketNotifier::Read);
    QSocketNotifier writable(fds[1], QSocketNotifier::Write);
    int reads = 0;
    int writes = 0;
    connect(&readable, &QSocketNotifier::activated, this, [&] {
        char c;
        while (::read(fds[1], &c, 1) == 1)
            ++reads;
    });
    connect(&writable, &QSocketNotifier::activated, this, [&] { ++writes; });
    // Off again before the loop ran: the always-writable socket is never reported.
    writable.setEnabled(false);
    QCOMPARE(::write(fds[0], "a", 1), ssize_t(1));
    QTRY_COMPARE_WITH_TIMEOUT(reads, 1, kWaitMs);
    QCOMPARE(writes, 0);
    // Off and on within a pass: it is reported.
    writable.setEnabled(true);
    writable.setEnabled(false);
    // Toggled within one pass but left enabled, so the final state counts and a write activation
    // must arrive.
    writable.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(writes > 0, kWaitMs);
    writable.setEnabled(false);
    // Reading stays on through all of it.
    QCOMPARE(::write(fds[0], "b", 1), ssize_t(1));
    QTRY_COMPARE_WITH_TIMEOUT(reads, 2, kWaitMs);
    const int writesBefore = writes;
    // Runs one more pass with writing disabled; the write count must not move.
    QTest::qWait(0);
    QCOMPARE(writes, writesBefore);
    ::close(fds[0]);
    ::close(fds[1]);
}

void TestEpollDispatcher::crossThreadWakeUp() {
    // The main loop sleeps in epoll_wait with no timer due; an event posted from another thread
    // must wake it.
    QEventLoop loop;
    bool arrived = false;
    QThread* thread = QThread::create([&] {
        // Posts a queued call to the loop in the main thread from another thread; only the
        // dispatcher's wake-up can end the epoll_wait.
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                arrived = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    // Fallback so that a missing wake-up fails the test with arrived still false instead of
    // hanging it.
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The thread must finish before it is deleted.
    thread->wait();
    delete thread;
    QVERIFY(arrived);
}

void TestEpollDispatcher::nestedLoopAndDeferredDelete() {
    QPointer<QObject> doomed = new QObject;
    // Deferred delete is requested before any loop runs. A nested loop then starts and quits
    // inside the outer one, and the object must still be deleted once control gets back to the
    // loop; QPointer turns null on deletion.
    doomed->deleteLater();
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop inner;
        QTimer::singleShot(1, &inner, &QEventLoop::quit);
        inner.exec();
        outer.quit();
    });
    outer.exec();
    QTRY_VERIFY_WITH_TIMEOUT(doomed.isNull(), kWaitMs);
}

int main(int argc, char* argv[]) {
    // Must come before QCoreApplication is built, because the main thread gets its dispatcher when
    // the application is constructed.
    QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
    QCoreApplication app(argc, argv);
    TestEpollDispatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_epolldispatcher.moc"
