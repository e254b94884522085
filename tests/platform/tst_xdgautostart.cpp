// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The autostart entry file: where it goes, what it runs, and quoting of odd profile paths.
#include "platform/linux/XdgAutostartEntry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

// Drives XdgAutostartEntry inside a temporary directory, covering the write and removal of the
// desktop file and failure when its directory cannot be made. It also covers how the Exec line is
// built from the argument list. execLine decides whether write succeeds: an empty line means the
// arguments cannot be expressed, and the write fails.
class TestXdgAutostart : public QObject {
    Q_OBJECT
private slots:
    void writesAndRemoves() {
        QTemporaryDir home;
        const QString dir = home.filePath(QStringLiteral("config/autostart"));
        XdgAutostartEntry entry(dir, QStringLiteral("org.amarel.Amarel"),
                                {QStringLiteral("--hidden")});
        QVERIFY(!entry.exists());
        // Removing an entry that is not there counts as success.
        QVERIFY(entry.remove());
        // write creates the missing config/autostart directories before the file.
        QVERIFY(entry.write());
        QVERIFY(entry.exists());
        QCOMPARE(entry.filePath(), dir + QStringLiteral("/org.amarel.Amarel.desktop"));
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=amarel --hidden\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(entry.remove());
        QVERIFY(!entry.exists());
    }

    void unwritableDirectory() {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the directory should be
        blocker.close();
        // The directory path names a regular file, so the directory cannot be created. write
        // returns false and leaves no entry behind.
        XdgAutostartEntry entry(blocker.fileName(), QStringLiteral("x"), {});
        QVERIFY(!entry.write());
        QVERIFY(!entry.exists());
    }

    void execLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("exec");
        QTest::newRow("standard") << QStringList{"--hidden"} << "amarel --hidden";
        QTest::newRow("profile") << QStringList{"--profile", "/home/ada/p1", "--hidden"}
                                 << "amarel --profile /home/ada/p1 --hidden";
        // An argument with a space is wrapped in double quotes, while plain arguments stay bare.
        QTest::newRow("space") << QStringList{"--profile", "/home/ada/my p"}
                               << "amarel --profile \"/home/ada/my p\"";
        // Inside quotes each dollar sign, quote and backslash gets a backslash, and the desktop
        // file's own string escaping doubles that backslash again. So the file text shows two
        // backslashes before $ and before the quote, and four for one backslash.
        QTest::newRow("dollar and quote") << QStringList{"/a$b\"c"} << "amarel \"/a\\\\$b\\\\\"c\"";
        QTest::newRow("backslash") << QStringList{"a\\b"} << "amarel \"a\\\\\\\\b\"";
        // A percent sign is doubled so that it is not taken as a field code.
        QTest::newRow("percent") << QStringList{"50%"} << "amarel \"50%%\"";
        // A newline has no form in a single Exec line, so execLine is empty.
        QTest::newRow("newline cannot be written") << QStringList{"a\nb"} << "";
    }
    void execLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, exec);
        QTemporaryDir home;
        XdgAutostartEntry entry(home.path(), QStringLiteral("x"), arguments);
        QCOMPARE(entry.execLine(), exec);
        QCOMPARE(entry.write(), !exec.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
