// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/Intents.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace amarel;

// Tests the intent names, their titles and how IntentCenter delivers a perform. Each perform emits
// posted with the intent's name, and the two known names also emit their own signal; any other
// name reaches only posted. On the main thread, delivery finishes before perform() returns. A
// perform on a worker thread reaches main-thread observers later, through the event loop.
// IntentCenter is a singleton shared across tests, so each test makes its own spies and counts
// only what it causes.
class TestIntents : public QObject {
    Q_OBJECT
private slots:
    void namesAndTitles() {
        QCOMPARE(QString(amarelSendHeartbeat), QStringLiteral("amarel.intent.heartbeat"));
        QCOMPARE(QString(amarelToggleSpeaker), QStringLiteral("amarel.intent.speaker"));
        QCOMPARE(QString(SendHeartbeatIntent::title), QStringLiteral("Send heartbeat"));
        QCOMPARE(QString(ToggleSpeakerIntent::title), QStringLiteral("Mute or unmute partner"));
        // Without a translation the key (the literal title) is the text.
        QCOMPARE(SendHeartbeatIntent::localizedTitle(), QStringLiteral("Send heartbeat"));
        QCOMPARE(ToggleSpeakerIntent::localizedTitle(), QStringLiteral("Mute or unmute partner"));
    }

    void performPostsItsNotification() {
        IntentCenter& center = IntentCenter::instance();
        QSignalSpy posted(&center, &IntentCenter::posted);
        QSignalSpy heartbeat(&center, &IntentCenter::heartbeatRequested);
        QSignalSpy speaker(&center, &IntentCenter::speakerToggleRequested);

        SendHeartbeatIntent().perform();
        // On the main thread the observers run before perform() returns.
        QCOMPARE(heartbeat.size(), 1);
        QCOMPARE(speaker.size(), 0);
        // Two performs in a row must give two separate toggles.
        ToggleSpeakerIntent().perform();
        ToggleSpeakerIntent().perform();
        QCOMPARE(speaker.size(), 2);
        QCOMPARE(heartbeat.size(), 1);
        // Three performs give three posts, recorded in perform order.
        QCOMPARE(posted.size(), 3);
        QCOMPARE(posted.at(0).at(0).toString(), QStringLiteral("amarel.intent.heartbeat"));
        QCOMPARE(posted.at(1).at(0).toString(), QStringLiteral("amarel.intent.speaker"));
    }

    void otherNamesReachOnlyTheGenericSignal() {
        IntentCenter& center = IntentCenter::instance();
        QSignalSpy posted(&center, &IntentCenter::posted);
        QSignalSpy heartbeat(&center, &IntentCenter::heartbeatRequested);
        QSignalSpy speaker(&center, &IntentCenter::speakerToggleRequested);
        center.post(QStringLiteral("amarel.intent.other"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(heartbeat.size() + speaker.size(), 0);
    }

    void postsFromAnotherThreadArriveOnTheMainThread() {
        IntentCenter& center = IntentCenter::instance();
        QThread* observedOn = nullptr;
        int heartbeats = 0;
        QMetaObject::Connection connection =
            connect(&center, &IntentCenter::heartbeatRequested, this, [&] {
                observedOn = QThread::currentThread();
                ++heartbeats;
            });
        // The worker only performs and then ends; its heartbeat signal is queued to this object's
        // thread.
        std::unique_ptr<QThread> worker(QThread::create([] { SendHeartbeatIntent().perform(); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        // QTRY spins the test thread's event loop so that the queued emission is delivered.
        QTRY_COMPARE(heartbeats, 1);
        // The observer ran on the test's thread, not on the worker.
        QCOMPARE(observedOn, QThread::currentThread());
        // The lambda captures locals by reference and the singleton outlives this test, so the
        // connection must be dropped.
        disconnect(connection);
    }
};

QTEST_GUILESS_MAIN(TestIntents)
#include "tst_intents.moc"
