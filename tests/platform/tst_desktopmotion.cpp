// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reduced motion from the desktop: the portal's animation setting and its changes, GTK's
// settings file where no portal answers. On a private session bus.
#include "platform/linux/DesktopMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {

// The portal's Settings interface with one setting.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool animations = true;

    void change(bool enabled) {
        animations = enabled;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.gnome.desktop.interface")
               << QStringLiteral("enable-animations") << QVariant::fromValue(QDBusVariant(enabled));
        QDBusConnection(QStringLiteral("portal")).send(signal);
    }

public slots:
    // As the portal answers Read: the value inside one more variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group != QLatin1String("org.gnome.desktop.interface") ||
            key != QLatin1String("enable-animations"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }
};

} // namespace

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

    void followsThePortal() {
        QDBusConnection session = QDBusConnection::sessionBus();
        QVERIFY2(session.isConnected(), "runs on a private session bus (DBUS)");
        // The portal on a connection of its own, as another process would be.
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        QVERIFY2(bus.isConnected(), "runs on a private session bus (DBUS)");
        FakePortal portal;
        portal.animations = false;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        DesktopMotion motion(session);
        QSignalSpy changed(&motion, &DesktopMotion::reducedChanged);
        QTRY_VERIFY(motion.reduced());
        portal.change(true);
        QTRY_VERIFY(!motion.reduced());
        QCOMPARE(changed.count(), 2);

        bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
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
