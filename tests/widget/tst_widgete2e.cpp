// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/WavFile.h"
#include "tests/core/HeadlessProcess.h"
#include "tests/core/RelayProcess.h"
#include "tests/widget/FakeDesktop.h"
#include "tests/widget/FakeWatcher.h"
#include "tests/widget/HostBus.h"
#include "tests/widget/TrayReader.h"
#include "tests/widget/UnderXvfb.h"
#include "widget/TrayIconPainter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>

using namespace amarel;

// A headless `amarel` paired through the relay with its partner, and the real
// `amarel-widget` started by the private bus, drawing into a tray and a notification server
// that stand in for the desktop's.
class TestWidgetE2E : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RelayProcess m_relay;
    FakeWatcher m_watcher;
    FakeNotificationServer m_notifications;
    QDBusConnection m_host =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));

    QString lastBody() {
        const auto notices = m_notifications.notices();
        for (qsizetype k = notices.size() - 1; k >= 0; --k)
            if (notices[k].hints.contains(QStringLiteral("resident")))
                return notices[k].body;
        return {};
    }
    // The record the host keeps for the one activity.
    std::optional<live::State> hostRecord() {
        const QList<QVariantMap> all = hostbus::list();
        if (all.size() != 1)
            return std::nullopt;
        return live::State::decode(all[0].value(QStringLiteral("content")).toString().toUtf8());
    }
    bool trayShows(const live::State& state) {
        const QString item = m_watcher.items().value(m_watcher.items().size() - 1);
        const QImage shown = trayreader::icons(m_host, item).value(22);
        return !shown.isNull() &&
               shown == live::trayIconImage(state, 22).convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_watcher.start());
        QVERIFY(m_notifications.start());
        QVERIFY2(m_relay.start(), m_relay.output().constData());
        QVERIFY(hostbus::setDataDirectory(m_dir.filePath(QStringLiteral("widget"))));
        // The widget, started by the bus, draws on this test's X display.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        QMap<QString, QString> environment{
            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
            {QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY")},
            {QStringLiteral("XAUTHORITY"), qEnvironmentVariable("XAUTHORITY")}};
        message.setArguments({QVariant::fromValue(environment)});
        QCOMPARE(QDBusConnection::sessionBus().call(message).type(), QDBusMessage::ReplyMessage);
    }
    void cleanupTestCase() { QVERIFY(hostbus::stopHost()); }

    void partnerTalksAndTheNotificationMutes() {
        // The partner's microphone: a steady tone, so that it can talk.
        const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
        {
            std::vector<float> samples(48000 * 20);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = 0.2f * float(std::sin(2 * M_PI * 440.0 * double(i) / 48000.0));
            WavWriter writer(tone);
            QVERIFY(writer.open());
            writer.write(samples.data(), int(samples.size()));
            writer.close();
        }
        HeadlessProcess partner(m_dir.filePath(QStringLiteral("partner")));
        HeadlessProcess me(m_dir.filePath(QStringLiteral("me")));
        // Only this side is on the session bus: its live activity goes to the widget and its
        // intents are the ones the widget runs.
        QProcessEnvironment env = me.process().processEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        me.process().setProcessEnvironment(env);

        const QString server = m_relay.url().toString();
        partner.start({QStringLiteral("--server"), server, QStringLiteral("--name"),
                       QStringLiteral("Ada"), QStringLiteral("--create"),
                       QStringLiteral("--mic-file"), tone});
        QTRY_VERIFY_WITH_TIMEOUT(!partner.last(QStringLiteral("code")).isEmpty(), 20000);
        me.start({QStringLiteral("--server"), server, QStringLiteral("--name"),
                  QStringLiteral("Bo"), QStringLiteral("--join"),
                  partner.last(QStringLiteral("code"))});
        QTRY_VERIFY_WITH_TIMEOUT(me.has(QStringLiteral("link: connected")), 30000);

        // The activity appears as a notification and in the tray.
        QTRY_VERIFY_WITH_TIMEOUT(lastBody().startsWith(QStringLiteral("Online\n")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_watcher.items().isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(hostRecord() && trayShows(*hostRecord()), 30000);
        QVERIFY(!hostRecord()->partnerTalking);

        partner.command("press");
        QTRY_VERIFY_WITH_TIMEOUT(me.has(QStringLiteral("partner-talking: true")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(lastBody().startsWith(QStringLiteral("Talking to you\n")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            hostRecord() && hostRecord()->partnerTalking && trayShows(*hostRecord()), 20000);
        partner.command("release");
        QTRY_VERIFY_WITH_TIMEOUT(lastBody().startsWith(QStringLiteral("Online\n")), 20000);

        // The notification's mute action runs the intent in this side's program.
        const auto notices = m_notifications.notices();
        const auto live = std::find_if(notices.crbegin(), notices.crend(), [](const auto& n) {
            return n.hints.contains(QStringLiteral("resident"));
        });
        QVERIFY(live != notices.crend());
        QCOMPARE(live->actions.value(5), QStringLiteral("Mute"));
        m_notifications.invokeAction(live->id, QStringLiteral("speaker"));
        QTRY_VERIFY_WITH_TIMEOUT(me.has(QStringLiteral("speaker: off")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            partner.last(QStringLiteral("partner-state")).contains(QStringLiteral("speaker=false")),
            20000);
        // Redrawn by the program's next update: the button now unmutes.
        QTRY_COMPARE_WITH_TIMEOUT(m_notifications.notices().constLast().actions.value(5),
                                  QStringLiteral("Unmute"), 20000);
    }
};

int main(int argc, char** argv) {
    runUnderXvfbIfNeeded(argc, argv);
    QApplication app(argc, argv);
    TestWidgetE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgete2e.moc"
