// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/ProgramClient.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcProgram, "amarel.widget.program")

bool isAbsent(const QDBusError& error) {
    // Both errors mean no process owns the program's bus name, so the caller reports the program
    // missing instead of logging a failure.
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// The Exec line of the entry's main group; QSettings would read its quotes and commas as
// its own syntax.
QString execLine(const QString& path) {
    QFile file(path);
    // An unreadable file yields no command.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each group header switches whether Exec lines count, so an Exec in an action group is
        // skipped.
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QString();
}

QStringList desktopEntryCommand() {
    // The names are tried in order, and an entry without a usable Exec falls through to the next.
    for (const char* name : {"org.amarel.Amarel.desktop", "amarel.desktop"}) {
        const QString file =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QLatin1String(name));
        if (file.isEmpty())
            continue;
        QString exec = execLine(file);
        // Field codes (%u, %F...) stand for arguments the widget does not pass.
        exec.remove(QRegularExpression(QStringLiteral("%[a-zA-Z]")));
        // splitCommand honours the quoting of the Exec value.
        const QStringList command = QProcess::splitCommand(exec);
        if (!command.isEmpty())
            return command;
    }
    return {};
}

} // namespace

// This connection carries every intent and activation call.
ProgramClient::ProgramClient(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection)) {}

void ProgramClient::sendHeartbeat() {
    callIntent(QStringLiteral("SendHeartbeat"));
}

void ProgramClient::toggleSpeaker() {
    callIntent(QStringLiteral("ToggleSpeaker"));
}

void ProgramClient::quitProgram() {
    callIntent(QStringLiteral("Quit"));
}

void ProgramClient::callIntent(const QString& method) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_address, objectPath, intentsInterface, method);
    // An intent runs in the program that already runs; it never starts one.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        // Success needs no handling; a missing program is reported and other errors are only
        // logged.
        if (!watcher->isError())
            return;
        if (isAbsent(watcher->error()))
            emit programMissing();
        else
            qCWarning(lcProgram) << method << "failed:" << watcher->error().message();
    });
}

void ProgramClient::openProgram() {
    // The freedesktop application interface: the running program raises its window.
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_address, objectPath, QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    // Activate takes a dictionary of platform data, and an empty one is sent.
    message << QVariantMap();
    // Without auto-start, a missing program fails here and the fallback below starts it.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!watcher->isError())
            return;
        // Not running, or a running one without that interface: a second start hands over
        // to the running instance.
        qCInfo(lcProgram) << "activation:" << watcher->error().message();
        startProgram();
    });
}

QStringList ProgramClient::startCommand() {
    // Order: the desktop entry's command, then an amarel executable next to the widget's own, then
    // one on PATH; empty when none is found.
    QStringList command = desktopEntryCommand();
    if (!command.isEmpty())
        return command;
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QStringLiteral("/amarel"));
    if (beside.isExecutable())
        return {beside.filePath()};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("amarel"));
    if (!onPath.isEmpty())
        return {onPath};
    return {};
}

void ProgramClient::startProgram() {
    QStringList command = startCommand();
    // The empty check comes first, so takeFirst never runs on an empty list; the first item is the
    // program and the rest are its arguments.
    if (command.isEmpty() || !QProcess::startDetached(command.takeFirst(), command)) {
        qCWarning(lcProgram) << "could not start the program";
        // Also emitted when no command was found at all.
        emit programNotStarted();
    }
}

} // namespace amarel
