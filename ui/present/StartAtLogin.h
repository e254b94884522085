// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace amarel {

class AutostartEntry;
class Preferences;

// The "Start at login" switch. The autostart entry itself is the state; the preference
// "autostart" remembers that a choice was made. Until then the switch is off, and it turns on
// by itself the first time the user turns background listening on.
class StartAtLogin final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr const char* preferenceKey = "autostart";

    StartAtLogin(Preferences& prefs, AutostartEntry& entry, QObject* parent = nullptr);

    static void setQmlInstance(StartAtLogin* instance);
    static StartAtLogin* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool enabled() const { return m_enabled; }
    // The user's choice: writes or removes the entry. When that fails the switch shows what is.
    void setEnabled(bool enabled);
    // Background listening was switched by the user.
    void backgroundListeningChanged(bool on);

signals:
    void enabledChanged();

private:
    Preferences& m_prefs;
    AutostartEntry& m_entry;
    bool m_enabled = false;
};

} // namespace amarel
