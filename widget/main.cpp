#include "widget/ActivityBus.h"
#include "widget/ActivityStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

// amarel-widget: the live-activity host on the session bus, started on demand by the bus.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("amarel-widget"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Amarel's live-activity host"));
    parser.addHelpOption();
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

    amarel::ActivityStore store(directory);
    amarel::ActivityBus bus(store);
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
