#include "platform/IntentBridge.h"
#include "platform/linux/DBusIntentEndpoint.h"
#include "shared/IntentCenter.h"
#include "tests/device/StderrCapture.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace amarel;

// The program's endpoint on its own connection in its own thread, so that the blocking
// command-line call from the test's thread is answered.
class EndpointThread {
public:
    bool start() {
        m_thread.start();
        bool ok = false;
        QSemaphore done;
        QMetaObject::invokeMethod(m_context.get(), [&] {
            m_connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name);
            m_endpoint = std::make_unique<DBusIntentEndpoint>();
            ok = m_endpoint->publish(m_connection, &m_error);
            done.release();
        });
        done.acquire();
        return ok;
    }
    void stop() {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            m_context.get(),
            [this] {
                m_endpoint.reset();
                m_connection.unregisterService(QString(DBusIntentEndpoint::serviceName));
                QDBusConnection::disconnectFromBus(m_name);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ~EndpointThread() { stop(); }
    EndpointThread() { m_context->moveToThread(&m_thread); }

    QString error() const { return m_error; }

private:
    QString m_name = QStringLiteral("intent-endpoint");
    QThread m_thread;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QDBusConnection m_connection{QString()};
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
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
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
        QSignalSpy heartbeat(&IntentCenter::instance(), &IntentCenter::heartbeatRequested);
        QSignalSpy speaker(&IntentCenter::instance(), &IntentCenter::speakerToggleRequested);

        QCOMPARE(runIntentCommand(intent), 0);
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
        QTRY_COMPARE(speaker.size(), 2);
    }

    void performByName() {
        EndpointThread endpoint;
        QVERIFY(endpoint.start());
        QSignalSpy posted(&IntentCenter::instance(), &IntentCenter::posted);

        QCOMPARE(callAsync(QStringLiteral("Perform"), {QStringLiteral("heartbeat")}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(callAsync(QStringLiteral("ToggleSpeaker"), {}).type(), QDBusMessage::ReplyMessage);
        const QDBusMessage refused =
            callAsync(QStringLiteral("Perform"), {QStringLiteral("dance")});
        QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(refused.errorName(), QString(DBusIntentEndpoint::errorUnknownIntent));

        QTRY_COMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).at(0).toString(), QStringLiteral("amarel.intent.heartbeat"));
        QCOMPARE(posted.at(1).at(0).toString(), QStringLiteral("amarel.intent.speaker"));
    }

    void noRunningInstance() {
        QSignalSpy posted(&IntentCenter::instance(), &IntentCenter::posted);
        StderrCapture err;
        QCOMPARE(runIntentCommand(QStringLiteral("speaker")), 1);
        const QByteArray text = err.text();
        err.restore();
        QVERIFY2(text.contains("Amarel is not running"), text.constData());
        QCOMPARE(posted.size(), 0);
    }

    void unknownIntentName() {
        StderrCapture err;
        QCOMPARE(runIntentCommand(QStringLiteral("dance")), 2);
        const QByteArray text = err.text();
        err.restore();
        QVERIFY2(text.contains("--intent heartbeat"), text.constData());
    }

    void oneInstanceHoldsTheName() {
        EndpointThread first;
        QVERIFY(first.start());
        DBusIntentEndpoint second;
        QString error;
        QVERIFY(!second.publish(QDBusConnection::sessionBus(), &error));
        QVERIFY2(error.contains(QStringLiteral("another instance")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestIntentBus)
#include "tst_intentbus.moc"
