// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/SigningInfo.h"
#include "platform/linux/XdgUrlOpener.h"
#include "platform/testing/FakeNotifications.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

// xdg-mime and xdg-open stand-ins on PATH: altstore has a handler, the rest have none.
class TestXdgUrlOpener : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

    bool writeScript(const QString& name, const QByteArray& body) {
        QFile file(m_bin.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("#!/bin/sh\n" + body);
        file.close();
        // Owner execute permission lets the shell run the script once its directory is on PATH.
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString openedLog() const { return m_bin.filePath(QStringLiteral("opened.log")); }

private slots:
    void initTestCase() {
        // Prints a desktop file name only for the altstore handler query and exits 0 in every
        // case, so a handler is told apart by output, not by exit status.
        QVERIFY(writeScript(QStringLiteral("xdg-mime"),
                            "[ \"$1 $2 $3\" = \"query default x-scheme-handler/altstore\" ] "
                            "&& echo altstore.desktop\nexit 0\n"));
        // Appends each URL it is asked to open to the log, one per line, so the test can read what
        // was opened.
        QVERIFY(writeScript(QStringLiteral("xdg-open"),
                            "printf '%s\\n' \"$1\" >> \"" + openedLog().toUtf8() + "\"\n"));
        // Prepended so these scripts are found before any installed ones.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + qgetenv("PATH"));
    }

    void knowsWhichSchemesHaveHandlers_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handled");
        QTest::newRow("altstore") << "altstore://" << true;
        QTest::newRow("sidestore") << "sidestore://" << false;
        // A URL with no scheme has no handler to query.
        QTest::newRow("no scheme") << "relative/path" << false;
    }
    void knowsWhichSchemesHaveHandlers() {
        QFETCH(QString, url);
        QFETCH(bool, handled);
        QCOMPARE(XdgUrlOpener().canOpen(QUrl(url)), handled);
    }

    void theRefresherOpensTheInstalledInstaller() {
        FakeNotifications notifications;
        XdgUrlOpener opener;
        // Real clock and the script directory as bundle; no profile is needed to open the
        // refresher.
        SigningInfo info(notifications, BundleInfo(m_bin.path()), Clock::system(), &opener);
        info.openRefresher();
        QFile log(openedLog());
        // Polled for up to 20 s because the log only appears once xdg-open has run.
        QTRY_VERIFY_WITH_TIMEOUT(log.exists() && log.size() > 0, 20000);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only altstore has a handler here, so it is the one URL opened.
        QCOMPARE(log.readAll(), QByteArray("altstore://\n"));
    }
};

QTEST_GUILESS_MAIN(TestXdgUrlOpener)
#include "tst_xdgurlopener.moc"
