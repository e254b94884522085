// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/ActivityHostInterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QSignalSpy>
#include <QVariantMap>
#include <signal.h>

// Test access to the live-activity host (amarel-widget), which runs as its own process,
// started by the bus from the build tree's service file; blocking calls are fine.
namespace hostbus {

// Blocks for up to 20 s. It returns the reply or an error message, and a caller must check
// `type()` before it reads the arguments.
inline QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        amarel::activityhost::serviceName, amarel::activityhost::objectPath,
        amarel::activityhost::interfaceName, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 20000);
}

inline QList<QVariantMap> list() {
    // The aa{sv} type must be registered before `qdbus_cast` can demarshal it.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    const QDBusMessage reply = call(QStringLiteral("List"));
    // An error reply and an empty reply both give an empty list, so a test cannot tell a failed
    // call from a host with no activities.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst().value<QDBusArgument>());
}

// The property is written through org.freedesktop.DBus.Properties.Set. The value must be wrapped
// in a QDBusVariant because Set takes a variant.
inline QDBusMessage setEnabled(bool enabled) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        amarel::activityhost::serviceName, amarel::activityhost::objectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    message.setArguments({QString(amarel::activityhost::interfaceName),
                          QStringLiteral("ActivitiesEnabled"),
                          QVariant::fromValue(QDBusVariant(enabled))});
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 20000);
}

// Hosts started by the bus from now on keep their activities in `directory`.
inline bool setDataDirectory(const QString& directory) {
    // Registering `QMap<QString, QString>` makes it marshal as a{ss}, the type
    // UpdateActivationEnvironment takes.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    // This changes only what the bus passes to processes it starts later. A host that is already
    // running keeps its own directory.
    QMap<QString, QString> environment{{QStringLiteral("AMAREL_WIDGET_DATA_DIR"), directory}};
    message.setArguments({QVariant::fromValue(environment)});
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

inline bool hostRunning() {
    // Only asks whether the name has an owner. Unlike a method call to the host, this does not
    // start the host.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        amarel::activityhost::serviceName);
}

// Terminates the running host (started by this test's bus) and waits until its name is gone.
inline bool stopHost() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // If no host holds the name, there is nothing to stop, and that counts as success.
    if (!bus->isServiceRegistered(amarel::activityhost::serviceName))
        return true;
    const QDBusReply<uint> pid = bus->servicePid(amarel::activityhost::serviceName);
    // Without a valid, nonzero pid there is no process to signal, so the function gives up with
    // false.
    if (!pid.isValid() || pid.value() == 0)
        return false;
    // The watcher and spy are set up before the kill, so the unregistration cannot happen before
    // anything is listening for it.
    QDBusServiceWatcher watcher(amarel::activityhost::serviceName, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForUnregistration);
    QSignalSpy gone(&watcher, &QDBusServiceWatcher::serviceUnregistered);
    ::kill(pid_t(pid.value()), SIGTERM);
    // Runs the event loop for up to 20 s until the name is released.
    return gone.wait(20000);
}

} // namespace hostbus

// The host's signals as Qt signals of an object in the test's thread.
class HostSignals : public QObject {
    Q_OBJECT
public:
    HostSignals() {
        auto bus = QDBusConnection::sessionBus();
        const QString service = amarel::activityhost::serviceName;
        const QString path = amarel::activityhost::objectPath;
        const QString iface = amarel::activityhost::interfaceName;
        // D-Bus signals are relayed to this object's own Qt signals. Each Qt signal's argument
        // types must match the D-Bus signature, here (ss), or the connection does not deliver it.
        bus.connect(service, path, iface, QStringLiteral("StateChanged"), this,
                    SIGNAL(stateChanged(QString, QString)));
        bus.connect(service, path, iface, QStringLiteral("ContentChanged"), this,
                    SIGNAL(contentChanged(QString, QString)));
        bus.connect(service, path, iface, QStringLiteral("ActivitiesEnabledChanged"), this,
                    SIGNAL(activitiesEnabledChanged(bool)));
    }

signals:
    void stateChanged(const QString& id, const QString& state);
    void contentChanged(const QString& id, const QString& content);
    void activitiesEnabledChanged(bool enabled);
};
