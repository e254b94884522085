// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QLatin1StringView>
#include <QObject>
#include <functional>

namespace amarel {

// The intents as D-Bus methods of the running program (service org.amarel.Amarel, path
// /org/amarel/Amarel). Each posts its notification in this process.
class DBusIntentEndpoint final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.amarel.Amarel.Intents")
public:
    // The standard profile's name; see instanceBusName().
    static constexpr QLatin1StringView serviceName{"org.amarel.Amarel"};
    static constexpr QLatin1StringView objectPath{"/org/amarel/Amarel"};
    static constexpr QLatin1StringView interfaceName{"org.amarel.Amarel.Intents"};
    static constexpr QLatin1StringView errorUnknownIntent{"org.amarel.Amarel.Error.UnknownIntent"};

    using QObject::QObject;

    // Exports the object and claims the bus name; false with the reason otherwise.
    bool publish(QDBusConnection connection, QString* error = nullptr);
    bool publish(QDBusConnection connection, const QString& busName, QString* error = nullptr);

    std::function<void()> onShow;
    std::function<void(const QString&)> onOpen;
    std::function<void()> onQuit;

    // "heartbeat" or "speaker"; false for any other name.
    static bool perform(const QString& name);

public slots:
    Q_SCRIPTABLE void SendHeartbeat();
    Q_SCRIPTABLE void ToggleSpeaker();
    Q_SCRIPTABLE void Perform(const QString& name);
    // A later launch of the same profile: bring the window up, or open a join link.
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Open(const QString& url);
    // The tray's "Quit Amarel": ends the program, as Ctrl+Q in its window does.
    Q_SCRIPTABLE void Quit();
};

} // namespace amarel
