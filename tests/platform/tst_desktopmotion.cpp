// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reduced motion from the desktop: GTK's settings file where no portal answers, on a private
// session bus without one.
#include "platform/linux/DesktopMotion.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

class TestDesktopMotion : public QObject {
    Q_OBJECT
private slots:
    void settingsFile_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::newRow("off") << u"[Settings]\ngtk-enable-animations=0\n"_qs << std::optional(false);
        QTest::newRow("false, spaced")
            << u"[Settings]\ngtk-theme-name=Adwaita\n gtk-enable-animations = false\n"_qs
            << std::optional(false);
        QTest::newRow("on") << u"[Settings]\ngtk-enable-animations=true"_qs << std::optional(true);
        QTest::newRow("another group")
            << u"[Other]\ngtk-enable-animations=0\n"_qs << std::optional<bool>();
        QTest::newRow("not said") << u"[Settings]\ngtk-theme-name=Adwaita\n"_qs
                                  << std::optional<bool>();
        QTest::newRow("nonsense") << u"[Settings]\ngtk-enable-animations=maybe\n"_qs
                                  << std::optional<bool>();
    }
    void settingsFile() {
        QFETCH(QString, ini);
        QFETCH(std::optional<bool>, enabled);
        QCOMPARE(DesktopMotion::gtkAnimationsEnabled(ini), enabled);
    }

    void withoutAPortalGtkSettings() {
        QTemporaryDir config;
        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("gtk-3.0")));
        QFile ini(config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\ngtk-enable-animations=0\n");
        ini.close();
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

        // No portal on this bus: the call fails and the file answers.
        DesktopMotion motion(QDBusConnection::sessionBus());
        QTRY_VERIFY(motion.reduced());
        // Without a bus at all, at once.
        DesktopMotion noBus(QDBusConnection(QStringLiteral("none")));
        QVERIFY(noBus.reduced());
    }
};

QTEST_GUILESS_MAIN(TestDesktopMotion)
#include "tst_desktopmotion.moc"
