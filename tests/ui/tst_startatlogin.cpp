// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// "Start at login": the entry follows the user's choice, and background listening turns it on
// only while no choice has been made.
#include "platform/Preferences.h"
#include "platform/linux/XdgAutostartEntry.h"
#include "ui/present/StartAtLogin.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

class TestStartAtLogin : public QObject {
    Q_OBJECT
private slots:
    // The rows show background listening changing the entry only while no "autostart" choice is
    // stored. A stored choice keeps the entry as chosen either way.
    void backgroundListening_data() {
        QTest::addColumn<QVariant>("stored"); // the "autostart" preference; invalid: absent
        QTest::addColumn<bool>("entryBefore");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("entryAfter");
        QTest::newRow("no choice, turned on") << QVariant() << false << true << true;
        QTest::newRow("no choice, turned off") << QVariant() << false << false << false;
        QTest::newRow("chosen off, turned on") << QVariant(false) << false << true << false;
        QTest::newRow("chosen on, turned off") << QVariant(true) << true << false << true;
    }
    void backgroundListening() {
        QFETCH(QVariant, stored);
        QFETCH(bool, entryBefore);
        QFETCH(bool, on);
        QFETCH(bool, entryAfter);
        // The temporary directory holds both the preferences file and the entry, so each row
        // starts empty and leaves nothing behind.
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        if (stored.isValid())
            prefs.setBoolean(QStringLiteral("autostart"), stored.toBool());
        XdgAutostartEntry entry(dir.filePath(QStringLiteral("autostart")),
                                QStringLiteral("org.amarel.Amarel"), {QStringLiteral("--hidden")});
        if (entryBefore)
            QVERIFY(entry.write());
        StartAtLogin startAtLogin(prefs, entry);
        // enabled() reports whether the entry exists, so it reflects entryBefore before any
        // change.
        QCOMPARE(startAtLogin.enabled(), entryBefore);
        startAtLogin.backgroundListeningChanged(on);
        QCOMPARE(entry.exists(), entryAfter);
        QCOMPARE(startAtLogin.enabled(), entryAfter);
    }

    // Each setEnabled writes or removes the entry and emits enabledChanged. Turning it off is
    // stored as the user's choice, which later background listening respects.
    void choiceIsKept() {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        XdgAutostartEntry entry(dir.filePath(QStringLiteral("autostart")), QStringLiteral("a"),
                                {QStringLiteral("--hidden")});
        StartAtLogin startAtLogin(prefs, entry);
        QSignalSpy changed(&startAtLogin, &StartAtLogin::enabledChanged);
        startAtLogin.setEnabled(true);
        QVERIFY(entry.exists());
        startAtLogin.setEnabled(false);
        QVERIFY(!entry.exists());
        QCOMPARE(changed.count(), 2);
        // Turned off by the user: background listening no longer turns it on.
        startAtLogin.backgroundListeningChanged(true);
        QVERIFY(!entry.exists());
        // A fresh Preferences read from the same file shows that the false was saved to disk, not
        // only held in memory.
        QCOMPARE(Preferences(prefs.filePath()).boolean(QStringLiteral("autostart")), false);
    }

    void failedWriteShowsTheTruth() {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        // An empty file takes the path the entry is given, so writing the entry fails.
        QFile blocker(dir.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostartEntry entry(blocker.fileName(), QStringLiteral("a"), {});
        StartAtLogin startAtLogin(prefs, entry);
        QSignalSpy changed(&startAtLogin, &StartAtLogin::enabledChanged);
        startAtLogin.setEnabled(true);
        // After the failed write, enabled() reports the entry's real absence instead of the value
        // that was asked for.
        QVERIFY(!startAtLogin.enabled());
        // The switch the user flipped is told to go back.
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartAtLogin)
#include "tst_startatlogin.moc"
