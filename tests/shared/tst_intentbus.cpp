// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/IntentBridge.h"
#include "platform/Profile.h"
#include "platform/linux/DBusIntentEndpoint.h"
#include "shared/IntentCenter.h"
#include "tests/device/DBusThread.h"
#include "tests/device/StderrCapture.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

// The program's endpoint in a thread of its own, so that the blocking command-line call from
// the test's thread is answered.
class EndpointThread {
public:
    // Tests the session-bus intent endpoint. EndpointThread publishes a DBusIntentEndpoint on a
    // DBusThread, so that the blocking calls made from the test's thread (runIntentCommand,
    // handToRunningInstance) can be answered. Its callbacks append "show", the URL or "quit" to a
    // mutex-guarded list that requests() reads. The tests check that command-line intents reach
    // IntentCenter's signals and that Perform, ToggleSpeaker and Quit are answered or refused.
    // They also check that another profile's bus name is used, and that exit codes 1 and 2 come
    // back when no instance runs or the intent is unknown. EndpointThread's destructor releases
    // the bus name, so a test that publishes the shared name must let the previous holder go
    // first.
    explicit EndpointThread(QString busName = DBusIntentEndpoint::serviceName)
        : m_busName(std::move(busName)) {}
    ~EndpointThread() { stop(); }

    // The callback runs on the bus thread with that thread's connection, so the endpoint is
    // created and its callbacks are invoked there. start returns m_bus.start's result, and the
    // callback hands it publish's result; on failure m_error holds the reason.
    bool start() {
        return m_bus.start([this](QDBusConnection& connection) {
            m_endpoint = std::make_unique<DBusIntentEndpoint>();
            // Each callback can run on the bus thread while the test reads requests(), which is
            // why record takes the mutex.
            m_endpoint->onShow = [this] { record(QStringLiteral("show")); };
            m_endpoint->onOpen = [this](const QString& url) { record(url); };
            m_endpoint->onQuit = [this] { record(QStringLiteral("quit")); };
            return m_endpoint->publish(connection, m_busName, &m_error);
        });
    }
    void stop() {
        // On the bus thread, the endpoint is destroyed before its name is unregistered from that
        // connection.
        m_bus.stop([this](QDBusConnection& connection) {
            m_endpoint.reset();
            connection.unregisterService(m_busName);
        });
    }

    QString error() const { return m_error; }
    // What later launches asked for: "show" or the URL.
    QStringList requests() const {
        // A copy is taken under the lock, so the caller never touches the list while the bus
        // thread appends to it.
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void record(const QString& request) {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
    }

    QString m_busName;
    mutable QMutex m_mutex;
    QStringList m_requests;
    // m_busName is declared before this member, so it is already built when the thread's label is
    // formed from it.
    DBusThread m_bus{QStringLiteral("intent-endpoint ") + m_busName};
    // Created in start's callback and reset in stop's callback, so the endpoint lives only on the
    // bus thread.
    std::unique_ptr<DBusIntentEndpoint> m_endpoint;
    QString m_error;
};

class TestIntentBus : public QObject {
    Q_OBJECT

    QDBusMessage callAsync(const QString& method, const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            DBusIntentEndpoint::serviceName, DBusIntentEndpoint::objectPath,
            DBusIntentEndpoint::interfaceName, method);
        message.setArguments(args);
        // The call is asynchronous so that the test thread's event loop keeps running while it
        // waits, for up to 20 seconds.
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        // The reply may already have arrived; waiting for the signal then would only run out the
        // timeout.
        if (!watcher.isFinished())
            finished.wait(20000);
        return watcher.reply();
    }

private slots:
    void commandLineReachesTheRunningInstance_data() {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<int>("heartbeats");
        QTest::addColumn<int>("toggles");
        QTest::newRow("heartbeat") << "heartbeat" << 1 << 0;
        QTest::newRow("speaker") << "speaker" << 0 << 1;
    }
    void commandLineReachesTheRunningInstance() {
        QFETCH(QString, intent);
        QFETCH(int, heartbeats);
        QFETCH(int, toggles);
        EndpointThread endpoint;
        QVERIFY2(endpoint.start(), qPrintable(endpoint.error()));
        // The spies watch the singleton on the test's thread, where the endpoint's requests are
        // delivered.
        QSignalSpy heartbeat(&IntentCenter::instance(), &IntentCenter::heartbeatRequested);
        QSignalSpy speaker(&IntentCenter::instance(), &IntentCenter::speakerToggleRequested);

        // Exit code 0 means the running instance took the intent.
        QCOMPARE(runIntentCommand(intent), 0);
        // QTRY keeps the loop running until the cross-thread signal arrives. Exactly one of the
        // two signals must fire, and the row says which.
        QTRY_COMPARE(heartbeat.size() + speaker.size(), 1);
        QCOMPARE(heartbeat.size(), heartbeats);
        QCOMPARE(speaker.size(), toggles);
    }

    void twoSpeakerIntentsToggleTwice() {
        EndpointThread endpoint;
        QVERIFY(endpoint.start());
        QSignalSpy speaker(&IntentCenter::instance(), &IntentCenter::speakerToggleRequested);
        QCOMPARE(runIntentCommand(QStringLiteral("speaker")), 0);
        QCOMPARE(runIntentCommand(QStringLiteral("speaker")), 0);
        // Two separate launches must toggle twice, not be merged into one.
        QTRY_COMPARE(speaker.size(), 2);
    }

    void performByName() {
        EndpointThread endpoint;
        QVERIFY(endpoint.start());
        QSignalSpy posted(&IntentCenter::instance(), &IntentCenter::posted);

        // Perform with a known name and ToggleSpeaker both post, in call order, under the full
        // intent names checked below.
        QCOMPARE(callAsync(QStringLiteral("Perform"), {QStringLiteral("heartbeat")}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(callAsync(QStringLiteral("ToggleSpeaker"), {}).type(), QDBusMessage::ReplyMessage);
        const QDBusMessage refused =
            callAsync(QStringLiteral("Perform"), {QStringLiteral("dance")});
        // An unknown name is refused with the endpoint's own error name and posts nothing, so
        // posted ends at 2.
        QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(refused.errorName(), QString(DBusIntentEndpoint::errorUnknownIntent));

        QTRY_COMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).at(0).toString(), QStringLiteral("amarel.intent.heartbeat"));
        QCOMPARE(posted.at(1).at(0).toString(), QStringLiteral("amarel.intent.speaker"));
    }

    void noRunningInstance() {
        QSignalSpy posted(&IntentCenter::instance(), &IntentCenter::posted);
        StderrCapture err;
        // With no endpoint published on the bus, the command exits with 1 and writes to stderr
        // instead of posting.
        QCOMPARE(runIntentCommand(QStringLiteral("speaker")), 1);
        const QByteArray text = err.text();
        // stderr is restored before verifying, so the failure text can be printed.
        err.restore();
        QVERIFY2(text.contains("Amarel is not running"), text.constData());
        QCOMPARE(posted.size(), 0);
    }

    void unknownIntentName() {
        StderrCapture err;
        // Exit code 2 is for an unknown intent name, and the message shows a valid --intent usage.
        QCOMPARE(runIntentCommand(QStringLiteral("dance")), 2);
        const QByteArray text = err.text();
        err.restore();
        QVERIFY2(text.contains("--intent heartbeat"), text.constData());
    }

    // Another profile's instance has a name of its own; the command line and a later launch
    // of that profile reach it, not the standard profile's.
    void profileInstance() {
        // Both the standard endpoint and the profile's own endpoint are running, so the test shows
        // which name is chosen.
        const Profile profile = Profile::inDirectory(QDir::temp().filePath(QStringLiteral("bo")));
        EndpointThread standard;
        QVERIFY(standard.start());
        EndpointThread bo(instanceBusName(profile));
        QVERIFY2(bo.start(), qPrintable(bo.error()));
        // The current profile decides which bus name the command and the handover address. It is
        // reset to standard before waiting, so later tests start on the standard profile.
        Profile::setCurrent(profile);
        QSignalSpy heartbeat(&IntentCenter::instance(), &IntentCenter::heartbeatRequested);
        QCOMPARE(runIntentCommand(QStringLiteral("heartbeat")), 0);
        QVERIFY(handToRunningInstance(QStringLiteral("amarel://join?code=ABCD2345")));
        // An empty URL is handed over as a plain "show" request.
        QVERIFY(handToRunningInstance(QString()));
        Profile::setCurrent(Profile::standard());
        QTRY_COMPARE(heartbeat.size(), 1);
        QTRY_COMPARE(bo.requests(), QStringList({QStringLiteral("amarel://join?code=ABCD2345"),
                                                 QStringLiteral("show")}));
        // The standard profile's instance must receive nothing.
        QCOMPARE(standard.requests(), QStringList());
    }

    // The tray's Quit reaches the running window; an endpoint with nothing to quit says so.
    void quitReachesTheInstance() {
        {
            // This scope ends by destroying running, which releases the name before the endpoint
            // below publishes it.
            EndpointThread running;
            QVERIFY(running.start());
            const QDBusMessage reply = callAsync(QStringLiteral("Quit"), {});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QTRY_COMPARE(running.requests(), QStringList{QStringLiteral("quit")});
        }
        // This endpoint is published on the test thread's own connection and is given no callbacks
        // at all.
        DBusIntentEndpoint bare;
        QVERIFY(bare.publish(QDBusConnection::sessionBus()));
        QDBusMessage call = QDBusMessage::createMethodCall(
            DBusIntentEndpoint::serviceName, DBusIntentEndpoint::objectPath,
            DBusIntentEndpoint::interfaceName, QStringLiteral("Quit"));
        // Answered by this thread's own endpoint: the reply is read from the loop.
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        QVERIFY(finished.wait(20000));
        // This endpoint has no onQuit set, and its Quit answer is a NotSupported error.
        QCOMPARE(watcher.error().type(), QDBusError::NotSupported);
        // The name is released so that later tests can publish it.
        QDBusConnection::sessionBus().unregisterService(DBusIntentEndpoint::serviceName);
    }

    void nothingToHandOverTo() {
        Profile::setCurrent(
            Profile::inDirectory(QDir::temp().filePath(QStringLiteral("nobody-runs-this"))));
        // No endpoint exists under this profile's name, so the handover reports failure.
        QVERIFY(!handToRunningInstance(QString()));
        Profile::setCurrent(Profile::standard());
    }

    void oneInstanceHoldsTheName() {
        EndpointThread first;
        QVERIFY(first.start());
        DBusIntentEndpoint second;
        QString error;
        // While the first endpoint holds the name, a second publish is refused, and its error text
        // mentions another instance.
        QVERIFY(!second.publish(QDBusConnection::sessionBus(), &error));
        QVERIFY2(error.contains(QStringLiteral("another instance")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestIntentBus)
#include "tst_intentbus.moc"
