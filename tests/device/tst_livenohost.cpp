// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/LiveActivityController.h"
#include "platform/linux/DBusLiveActivityService.h"
#include "tests/device/LiveTestRecords.h"
#include "tests/device/StderrCapture.h"

#include <QTest>

using namespace amarel;

// A bus on which no live-activity host runs and none can be started.
class TestLiveNoHost : public QObject {
    Q_OBJECT
private slots:
    void failedRequestPrintsOnce() {
        LiveActivityController controller(std::make_unique<DBusLiveActivityService>());
        StderrCapture err;
        controller.sync(QStringLiteral("Ana"), liveState(80), true);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.requestPending(), 20000);
        QCOMPARE(err.text().count("[live] request failed: "), 1);
        QVERIFY(!controller.activity());
        QVERIFY(!controller.last());

        controller.sync(QStringLiteral("Ana"), liveState(80), false);
        QVERIFY(!controller.requestPending());
        controller.sync(QStringLiteral("Ana"), liveState(79), true);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.requestPending(), 20000);
        const QByteArray text = err.text();
        err.restore();
        // The bus's own description of the failure, once: the second attempt failed alike.
        QCOMPARE(text.count("[live] request failed: "), 1);
        QVERIFY2(text.contains("org.amarel.Widget"), text.constData());
        QCOMPARE(text.count('\n'), 1);
        QVERIFY(!controller.activity());
    }
};

QTEST_GUILESS_MAIN(TestLiveNoHost)
#include "tst_livenohost.moc"
