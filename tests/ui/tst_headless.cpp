// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../core/HeadlessProcess.h"
#include "../core/RelayProcess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The amarel executable in headless mode, two instances through the real relay.
class TestHeadless : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_relay.start(), m_relay.output().constData()); }
    void createJoinCommandsAndRestart();
    void rejectsABadCode();
    void windowRunsAndStopsCleanlyOnTerm();

private:
    RelayProcess m_relay;
    QTemporaryDir m_dir;
};

void TestHeadless::createJoinCommandsAndRestart() {
    const QString server = m_relay.url().toString();
    HeadlessProcess a(m_dir.filePath(QStringLiteral("a")));
    HeadlessProcess b(m_dir.filePath(QStringLiteral("b")));
    a.start({QStringLiteral("--server"), server, QStringLiteral("--name"), QStringLiteral("Ada"),
             QStringLiteral("--create")});
    QTRY_VERIFY_WITH_TIMEOUT(!a.first(QStringLiteral("code")).isEmpty(), 20000);
    const QString code = a.first(QStringLiteral("code"));
    QCOMPARE(code.size(), 8);
    QCOMPARE(a.first(QStringLiteral("join")), QStringLiteral("amarel://join?code=") + code);
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("link: waiting")), 20000);

    // The joiner types the code as it is shown, in lower case with a hyphen.
    const QString typed = (code.left(4) + QLatin1Char('-') + code.mid(4)).toLower();
    b.start({QStringLiteral("--server"), server, QStringLiteral("--name"), QStringLiteral("Bo"),
             QStringLiteral("--join"), typed});
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("link: connected")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("link: connected")), 20000);
    QCOMPARE(b.first(QStringLiteral("code")), code);
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("partner: Bo")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner: Ada")), 20000);
    QVERIFY(a.has(QStringLiteral("toast: Partner is online")));
    QTRY_VERIFY(b.first(QStringLiteral("partner-state")).contains(QStringLiteral("speaker=true")));
    // Both offer encryption: it comes on, with the same safety number on both sides.
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("encryption: on")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("encryption: on")), 20000);
    QVERIFY(!a.has(QStringLiteral("encryption: off")));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{5}( \\d{5}){5}$"))
                .match(a.first(QStringLiteral("safety-number")))
                .hasMatch());
    QCOMPARE(b.first(QStringLiteral("safety-number")), a.first(QStringLiteral("safety-number")));

    a.command("speaker off");
    QTRY_VERIFY(a.has(QStringLiteral("speaker: off")));
    QTRY_VERIFY_WITH_TIMEOUT(b.lines().last().startsWith(QStringLiteral("partner-state:")) &&
                                 b.lines().last().contains(QStringLiteral("speaker=false")),
                             20000);
    b.command("mode together");
    QTRY_VERIFY(b.has(QStringLiteral("mode: together")));
    QTRY_VERIFY_WITH_TIMEOUT(a.lines().last().contains(QStringLiteral("mode=together")), 20000);
    a.command("no such command");
    QTRY_VERIFY(a.has(QStringLiteral("error: unknown command: no such command")));
    // Nothing was said yet: nothing to hear again or keep.
    a.command("replay");
    QTRY_VERIFY(a.has(QStringLiteral("error: nothing to replay")));
    a.command("keep");
    QTRY_VERIFY(a.has(QStringLiteral("error: no talk kept")));
    a.command("replay now");
    QTRY_VERIFY(a.has(QStringLiteral("error: usage: replay [stop]")));
    QVERIFY(!a.has(QStringLiteral("replaying: true")));

    // Quitting one side: the other is told, once.
    a.stop();
    QCOMPARE(a.process().exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("toast: Ada went offline")), 20000);
    QCOMPARE(b.lines().count(QStringLiteral("toast: Ada went offline")), 1);
    QVERIFY(b.lines().endsWith(QStringLiteral("link: waiting")) ||
            b.has(QStringLiteral("link: waiting")));

    // The pairing survives a restart of the same profile: it starts paired and connects.
    a.start({});
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("code: ") + code), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("link: connected")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("toast: Ada is online")), 20000);

    // Unpairing: the other side sees the partner leave.
    a.command("unpair");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("paired: false")), 20000);
    QTRY_VERIFY(a.has(QStringLiteral("link: offline")));
}

void TestHeadless::rejectsABadCode() {
    HeadlessProcess c(m_dir.filePath(QStringLiteral("c")));
    c.start({QStringLiteral("--join"), QStringLiteral("ab-c")});
    QVERIFY(c.process().waitForFinished(20000));
    QCOMPARE(c.process().exitCode(), 2);
    QVERIFY(c.has(QStringLiteral("error: a code has 8 letters or digits")));
}

void TestHeadless::windowRunsAndStopsCleanlyOnTerm() {
    // Without --headless the program opens its window (offscreen here) and stays up; a
    // termination request closes it and exits 0 with the settings it was given saved.
    const QString profile = m_dir.filePath(QStringLiteral("d"));
    const QString preferences = profile + QStringLiteral("/config/preferences.json");
    QProcess window;
    window.start(QStringLiteral(AMAREL_PATH),
                 {QStringLiteral("--profile"), profile, QStringLiteral("--server"),
                  QStringLiteral("ws://127.0.0.1:9")});
    QVERIFY(window.waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(preferences), 20000);
    QCOMPARE(window.state(), QProcess::Running);
    window.terminate();
    QVERIFY(window.waitForFinished(20000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    QFile file(preferences);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("ws://127.0.0.1:9"));
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
