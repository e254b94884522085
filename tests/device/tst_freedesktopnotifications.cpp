// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DBusThread.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/testing/VirtualClock.h"

#include <QDBusContext>
#include <QTest>

using namespace amarel;

// A notification server, as the desktop runs it: ids from 1, replaces_id kept when given.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One Notify call as the server received it: replaces is the replaces_id the client sent, and
    // id is the id the server answered with.
    struct Call {
        QString app;
        uint replaces = 0;
        QString summary;
        QString body;
        uint id = 0;
    };

public slots:
    // A nonzero replaces is returned unchanged and leaves the counter alone; zero takes the next
    // fresh id. So a first call with 0 gets 1, a second gets 2, and a later call with replaces 1
    // gets 1 again. The unnamed icon, actions, hints and timeout arguments are accepted and
    // ignored. notified is emitted before the reply goes out, so the record is already queued to
    // the test thread when the client sees the id.
    Q_SCRIPTABLE uint Notify(const QString& app, uint replaces, const QString&,
                             const QString& summary, const QString& body, const QStringList&,
                             const QVariantMap&, int) {
        const uint id = replaces != 0 ? replaces : ++m_lastId;
        emit notified(Call{app, replaces, summary, body, id});
        return id;
    }
    // Closes with reason 3, while closeFromServer uses 2, so the two kinds of close stay apart in
    // the signal.
    Q_SCRIPTABLE void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    // The reference parameters go out as extra D-Bus out arguments beside the returned name; every
    // value is fixed.
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& spec) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        spec = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body")}; }

signals:
    // Marked scriptable so ExportScriptableContents puts it on the bus; notified is not, so it
    // stays a local Qt signal.
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);
    void notified(const NotificationServer::Call& call);

private:
    // Last fresh id handed out; it starts at 0, so the first fresh id is 1, and it is only touched
    // on the bus thread.
    uint m_lastId = 0;
};

// Runs the server in a thread of its own.
class ServerThread {
public:
    // m_bus is declared before m_server, so its thread exists here; the server's slots then run on
    // that thread when bus calls arrive.
    ServerThread() { m_server.moveToThread(m_bus.thread()); }
    // Dropping a ServerThread releases the service name through stop.
    ~ServerThread() { stop(); }

    // The object is registered before the name is claimed, and && skips claiming the name when
    // object registration fails; the test checks the result.
    bool start() {
        return m_bus.start([this](QDBusConnection& bus) {
            return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                      QDBusConnection::ExportScriptableContents) &&
                   bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
        });
    }
    // Releasing the well-known name makes the client's later calls find no server. m_server is
    // handed back to the main thread, where ServerThread later destroys it.
    void stop() {
        m_bus.stop([this](QDBusConnection& bus) {
            bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            DBusThread::moveToMainThread(&m_server);
        });
    }
    // The functor is queued onto m_server's thread, so the signal leaves from the bus thread as a
    // real server would send it; reason 2 marks a close the server chose.
    void closeFromServer(uint id) {
        QMetaObject::invokeMethod(&m_server,
                                  [this, id] { emit m_server.NotificationClosed(id, 2); });
    }
    NotificationServer& server() { return m_server; }

private:
    DBusThread m_bus{QStringLiteral("notification-server")};
    NotificationServer m_server;
};

class TestFreedesktopNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerThread> m_server;
    // Appended on the main thread through the queued notified connection, so QTRY_ checks must
    // spin the event loop before they see it grow.
    QList<NotificationServer::Call> m_calls;

    // Two round trips through the client's connection: whatever it sent before, or while
    // handling the answers that came before, has reached the server and been recorded.
    static bool settle(FreedesktopNotifications& notifications) {
        // Each pass waits up to 20 s for its answer; a timeout on either pass returns false and
        // fails the calling test.
        for (int i = 0; i < 2; ++i) {
            bool answered = false;
            notifications.requestAuthorization([&](bool) { answered = true; });
            if (!QTest::qWaitFor([&] { return answered; }, 20000))
                return false;
        }
        // Delivers notified signals that were already queued to this thread, so m_calls is
        // complete when settle returns.
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    // A fresh server for each test restarts ids at 1 and drops any name or connection left by the
    // previous test.
    void init() {
        m_calls.clear();
        m_server = std::make_unique<ServerThread>();
        connect(&m_server->server(), &NotificationServer::notified, this,
                [this](const NotificationServer::Call& call) { m_calls.append(call); });
        // A failed registration aborts the test here, before any client call could reach a missing
        // server.
        QVERIFY(m_server->start());
    }
    // Resetting runs ~ServerThread, which releases the name before the next init claims it again.
    void cleanup() { m_server.reset(); }

    void authorizationFollowsTheServer() {
        FreedesktopNotifications notifications;
        std::optional<bool> granted;
        notifications.requestAuthorization([&](bool answer) { granted = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(granted.has_value(), 20000);
        QCOMPARE(*granted, true);

        // With the name released the next request finds no server, and the expected answer flips
        // to false.
        m_server->stop();
        granted.reset();
        notifications.requestAuthorization([&](bool answer) { granted = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(granted.has_value(), 20000);
        QCOMPARE(*granted, false);
    }

    // Only a repeated non-empty identifier replaces. "a" twice gives a replace of the first id, an
    // empty identifier never replaces, and "b" seen for the first time does not.
    void anIdentifierReplacesItsNotification() {
        FreedesktopNotifications notifications;
        notifications.post(QStringLiteral("a"), QStringLiteral("T1"), QStringLiteral("B1"));
        QTRY_COMPARE(m_calls.size(), 1);
        notifications.post(QStringLiteral("a"), QStringLiteral("T2"), QStringLiteral("B2"));
        QTRY_COMPARE(m_calls.size(), 2);
        notifications.post(QString(), QStringLiteral("T3"), QStringLiteral("B3"));
        QTRY_COMPARE(m_calls.size(), 3);
        // T4 and T5 are posted back to back, and the wait after them covers both.
        notifications.post(QString(), QStringLiteral("T4"), QStringLiteral("B4"));
        notifications.post(QStringLiteral("b"), QStringLiteral("T5"), QStringLiteral("B5"));
        QTRY_COMPARE(m_calls.size(), 5);

        // The app name sent to the server is "Amarel", not the identifier.
        QCOMPARE(m_calls[0].app, QStringLiteral("Amarel"));
        QCOMPARE(m_calls[0].summary, QStringLiteral("T1"));
        QCOMPARE(m_calls[0].body, QStringLiteral("B1"));
        QCOMPARE(m_calls[0].replaces, 0u);
        QCOMPARE(m_calls[1].replaces, m_calls[0].id);
        QCOMPARE(m_calls[2].replaces, 0u);
        QCOMPARE(m_calls[3].replaces, 0u);
        QCOMPARE(m_calls[4].replaces, 0u);
    }

    // Only the first post and the latest one reach the server. "2" is superseded before it is
    // sent, and "3" carries the id the server gave "1".
    void quickPostsUnderOneIdentifierDoNotStack() {
        FreedesktopNotifications notifications;
        notifications.post(QStringLiteral("a"), QStringLiteral("1"), {});
        notifications.post(QStringLiteral("a"), QStringLiteral("2"), {});
        notifications.post(QStringLiteral("a"), QStringLiteral("3"), {});
        QTRY_COMPARE(m_calls.size(), 2);
        // settle proves no third call is just late: after two round trips the count must still be
        // 2.
        QVERIFY(settle(notifications));
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls[1].summary, QStringLiteral("3"));
        QCOMPARE(m_calls[1].replaces, m_calls[0].id);
    }

    void aClosedNotificationIsNotReplaced() {
        FreedesktopNotifications notifications;
        notifications.post(QStringLiteral("a"), QStringLiteral("1"), {});
        QTRY_COMPARE(m_calls.size(), 1);
        // The close is queued on the bus thread before settle's requests, so the client has seen
        // it before "2" is posted.
        m_server->closeFromServer(m_calls[0].id);
        // The server sends its signal before it answers the later calls.
        QVERIFY(settle(notifications));
        notifications.post(QStringLiteral("a"), QStringLiteral("2"), {});
        QTRY_COMPARE(m_calls.size(), 2);
        // Once the server closed the first notification, the client drops its id and "2" asks for
        // a fresh one.
        QCOMPARE(m_calls[1].replaces, 0u);
    }

    // Times are virtual: 59 s shows nothing, one more second (60 s) shows "S", and 3540 more (3600
    // s in all) shows "L".
    void scheduledNotificationsWaitForTheirTime() {
        VirtualClock clock;
        FreedesktopNotifications notifications(clock);
        const QDateTime now = clock.now();
        notifications.schedule(QStringLiteral("later"), QStringLiteral("L"), {}, now.addSecs(3600));
        notifications.schedule(QStringLiteral("soon"), QStringLiteral("S"), {}, now.addSecs(60));
        QCOMPARE(notifications.pendingIdentifiers().size(), 2);
        clock.advanceSeconds(59);
        QVERIFY(settle(notifications));
        QCOMPARE(m_calls.size(), 0);
        clock.advanceSeconds(1);
        QTRY_COMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].summary, QStringLiteral("S"));
        clock.advanceSeconds(3540);
        QTRY_COMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls[1].summary, QStringLiteral("L"));
        QVERIFY(notifications.pendingIdentifiers().isEmpty());
        // Both timers have fired and none is left running on the virtual clock.
        QCOMPARE(clock.activeTimers(), 0);
    }

    // Scheduling "a" again replaces both its text and its time, and cancelling "b" removes it from
    // the pending list. After 600 s every time has passed, yet only "new" is shown.
    void schedulingAgainReplacesAndCancelDrops() {
        VirtualClock clock;
        FreedesktopNotifications notifications(clock);
        const QDateTime now = clock.now();
        notifications.schedule(QStringLiteral("a"), QStringLiteral("old"), {}, now.addSecs(60));
        notifications.schedule(QStringLiteral("a"), QStringLiteral("new"), {}, now.addSecs(120));
        notifications.schedule(QStringLiteral("b"), QStringLiteral("dropped"), {}, now.addSecs(60));
        notifications.cancel(QStringLiteral("b"));
        QCOMPARE(notifications.pendingIdentifiers(), QStringList{QStringLiteral("a")});
        clock.advanceSeconds(600);
        QTRY_COMPARE(m_calls.size(), 1);
        QVERIFY(settle(notifications));
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].summary, QStringLiteral("new"));
    }

    // The clock is never advanced; a time 5 s in the past must show immediately and leave nothing
    // pending.
    void aTimeAlreadyPastShowsAtOnce() {
        VirtualClock clock;
        FreedesktopNotifications notifications(clock);
        notifications.schedule(QStringLiteral("a"), QStringLiteral("now"), {},
                               clock.now().addSecs(-5));
        QTRY_COMPARE(m_calls.size(), 1);
        QVERIFY(notifications.pendingIdentifiers().isEmpty());
    }

    // A profile valid for a year: far beyond one timer's range.
    void aReminderMonthsAwayFiresOnTime() {
        VirtualClock clock;
        FreedesktopNotifications notifications(clock);
        const QDateTime when = clock.now().addDays(364);
        notifications.schedule(QStringLiteral("a"), QStringLiteral("year"), {}, when);
        // Advances to exactly one second (1000 ms) before the target, so the notification must
        // still be held there.
        clock.advance(Milliseconds(clock.now().msecsTo(when) - 1000));
        QVERIFY(settle(notifications));
        QCOMPARE(m_calls.size(), 0);
        clock.advanceSeconds(1);
        QTRY_COMPARE(m_calls.size(), 1);
    }
};

// Runs the tests under QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestFreedesktopNotifications)
#include "tst_freedesktopnotifications.moc"
