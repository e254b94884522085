// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace amarel {

// The running program as the widget reaches it: its intent methods on the session bus
// (never starting it for an intent) and its window.
class ProgramClient final : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView serviceName{"org.amarel.Amarel"};
    static constexpr QLatin1StringView objectPath{"/org/amarel/Amarel"};
    static constexpr QLatin1StringView intentsInterface{"org.amarel.Amarel.Intents"};

    explicit ProgramClient(QDBusConnection connection = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);

    // Sends the intents and the window request to this bus address from now on (the
    // standard profile's name until told otherwise).
    void setProgramAddress(const QString& address) { m_address = address; }

    void sendHeartbeat();
    void toggleSpeaker();
    // Raises the running program's window, or starts the program when it is not running.
    void openProgram();
    // Ends the running program (nothing when none runs).
    void quitProgram();

    // The command that starts the program: its desktop entry's Exec line when one is
    // installed, else "amarel" beside this executable or on the PATH.
    static QStringList startCommand();

signals:
    // An intent could not run because the program is not on the bus.
    void programMissing();
    void programNotStarted();

private:
    void callIntent(const QString& method);
    void startProgram();

    QDBusConnection m_connection;
    QString m_address = serviceName;
};

} // namespace amarel
