// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../core/ModelFixture.h"
#include "ui/ScenePhaseFeed.h"

#include <QGuiApplication>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using namespace amarel;

// The application's state reaches the model as scene phases (offscreen platform).
class TestScenePhases : public QObject {
    Q_OBJECT
private slots:
    void applicationStateDrivesTheModel();

private:
    void setState(Qt::ApplicationState state) {
        QWindowSystemInterface::handleApplicationStateChanged(state, true);
        QCoreApplication::processEvents();
    }
};

void TestScenePhases::applicationStateDrivesTheModel() {
    setState(Qt::ApplicationActive);
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
    AppModel& m = f.make();
    feedScenePhases(*qGuiApp, m);
    m.start();
    QCOMPARE(f.relay->openAttempts(), 1);
    m.setBlackScreen(true);

    setState(Qt::ApplicationHidden);
    QVERIFY(!m.isForeground());
    QVERIFY(!m.blackScreen());
    setState(Qt::ApplicationSuspended); // still background: nothing new
    QVERIFY(!m.isForeground());
    setState(Qt::ApplicationInactive);
    QVERIFY(!m.isForeground());

    // Becoming active kicks the relay client: while it waits to reconnect it opens at once.
    QTRY_COMPARE(f.relay->state(), RelayClient::State::Waiting);
    setState(Qt::ApplicationActive);
    QVERIFY(m.isForeground());
    QCOMPARE(f.relay->openAttempts(), 2);
}

QTEST_MAIN(TestScenePhases)
#include "tst_scenephases.moc"
