// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/ActivityBus.h"
#include "widget/ActivityStore.h"
#include "widget/CardModel.h"
#include "widget/CardWindow.h"
#include "widget/LiveNotifications.h"
#include "widget/LivePresenter.h"
#include "widget/ProgramClient.h"
#include "widget/TrayItem.h"
#include "widget/WidgetTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <cstdio>

// amarel-widget: the live-activity host on the session bus, started on demand by the bus,
// and its drawings: tray item, card and lock-screen notification.
int main(int argc, char** argv) {
    // Started by the bus in a session without a display (a server, a test bus), the host still
    // keeps the activities and sends the notifications; only the tray and the card stay unseen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("amarel-widget"));
    QApplication::setApplicationVersion(QStringLiteral(AMAREL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Amarel's live-activity host"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Where the activities are kept."),
                                     QStringLiteral("directory"));
    parser.addOption(dataDir);
    parser.process(app);

    QString directory = parser.value(dataDir);
    if (directory.isEmpty())
        directory = qEnvironmentVariable("AMAREL_WIDGET_DATA_DIR");
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    amarel::installWidgetTranslations();

    amarel::ActivityStore store(directory);
    amarel::LiveNotifications notifications;
    amarel::ProgramClient program;
    amarel::TrayItem tray;
    amarel::CardModel card;
    amarel::CardWindow cardWindow(card);
    amarel::LivePresenter presenter(store, {&notifications, &program, &tray, &card, &cardWindow});

    amarel::ActivityBus bus(store);
    QObject::connect(&bus, &amarel::ActivityBus::programSeen, &program,
                     &amarel::ProgramClient::setProgramAddress);
    QString error;
    if (!bus.publish(QDBusConnection::sessionBus(), &error)) {
        std::fprintf(stderr, "amarel-widget: %s\n", qPrintable(error));
        return 1;
    }
    // A host started by the bus ends with the bus (a private test bus, a closed session).
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                          QStringLiteral("org.freedesktop.DBus.Local"),
                                          QStringLiteral("Disconnected"), &app, SLOT(quit()));
    return app.exec();
}
