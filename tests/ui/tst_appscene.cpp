// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The app scene's decisions: the scene phase from the application's state and the window's
// visibility, whether closing the window keeps the process, and the instance's bus name.
#include "platform/IntentBridge.h"
#include "platform/Profile.h"
#include "ui/AppScene.h"
#include "ui/ScenePhaseFeed.h"

#include <QRegularExpression>
#include <QTest>

using namespace amarel;

// Registers ScenePhase with the meta-type system, which QTest::addColumn and QFETCH need for a
// column of that type.
Q_DECLARE_METATYPE(amarel::ScenePhase)

class TestAppScene : public QObject {
    Q_OBJECT
private slots:
    // Only an active application whose window is shown, windowed or full screen, gives active. An
    // inactive or hidden application, or a minimised or hidden window, gives background.
    void phase_data() {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::addColumn<QWindow::Visibility>("visibility");
        QTest::addColumn<ScenePhase>("phase");
        QTest::newRow("active, shown")
            << Qt::ApplicationActive << QWindow::Windowed << ScenePhase::active;
        QTest::newRow("active, full screen")
            << Qt::ApplicationActive << QWindow::FullScreen << ScenePhase::active;
        QTest::newRow("inactive, shown beside another window")
            << Qt::ApplicationInactive << QWindow::Windowed << ScenePhase::background;
        QTest::newRow("active, minimised")
            << Qt::ApplicationActive << QWindow::Minimized << ScenePhase::background;
        QTest::newRow("inactive, closed")
            << Qt::ApplicationInactive << QWindow::Hidden << ScenePhase::background;
        QTest::newRow("hidden, shown")
            << Qt::ApplicationHidden << QWindow::Windowed << ScenePhase::background;
    }
    void phase() {
        QFETCH(Qt::ApplicationState, state);
        QFETCH(QWindow::Visibility, visibility);
        QFETCH(ScenePhase, phase);
        QCOMPARE(scenePhaseFrom(state, visibility), phase);
    }

    // The process keeps running after the window closes only when paired and background listening
    // are both true; if either is false, it quits.
    void closing_data() {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("backgroundListening");
        QTest::addColumn<bool>("keepsRunning");
        QTest::newRow("paired, listening") << true << true << true;
        QTest::newRow("paired, not listening") << true << false << false;
        QTest::newRow("not paired") << false << true << false;
    }
    void closing() {
        QFETCH(bool, paired);
        QFETCH(bool, backgroundListening);
        QFETCH(bool, keepsRunning);
        QCOMPARE(AppScene::keepsRunningWhenClosed(paired, backgroundListening), keepsRunning);
    }

    // The standard profile gets the base name. A profile in a directory gets the base name plus
    // one more element, which differs between directories and is the same on every call for one
    // directory.
    void busNames() {
        const QString standard = instanceBusName(Profile::standard());
        const QString ada = instanceBusName(Profile::inDirectory(QStringLiteral("/tmp/ada")));
        const QString bo = instanceBusName(Profile::inDirectory(QStringLiteral("/tmp/bo")));
        QCOMPARE(standard, QStringLiteral("org.amarel.Amarel"));
        QVERIFY(ada.startsWith(standard + QLatin1Char('.')));
        QVERIFY(ada != bo);
        QCOMPARE(instanceBusName(Profile::inDirectory(QStringLiteral("/tmp/ada"))), ada);
        // A valid bus name: elements of letters, digits and _, none starting with a digit.
        static const QRegularExpression valid(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
        // QVERIFY2 prints the name itself when the match fails.
        QVERIFY2(valid.match(ada).hasMatch(), qPrintable(ada));
        // 255 characters is the D-Bus limit for a bus name, so a long directory path must not push
        // the name past it.
        QVERIFY(ada.size() <= 255);
    }
};

// A core application is enough here: the tests call plain functions with enum values and open no
// window.
QTEST_GUILESS_MAIN(TestAppScene)
#include "tst_appscene.moc"
