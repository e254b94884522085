// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/StartAtLogin.h"

#include "platform/AutostartEntry.h"
#include "platform/Preferences.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace amarel {
namespace {
Q_LOGGING_CATEGORY(lcAutostart, "amarel.ui")
StartAtLogin* qmlInstance = nullptr;
} // namespace

StartAtLogin::StartAtLogin(Preferences& prefs, AutostartEntry& entry, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_entry(entry)
    , m_enabled(entry.exists()) {}

void StartAtLogin::setQmlInstance(StartAtLogin* instance) {
    qmlInstance = instance;
}

// setQmlInstance must run before QML first touches the singleton; otherwise this logs and hands
// QML null.
StartAtLogin* StartAtLogin::create(QQmlEngine*, QJSEngine*) {
    if (!qmlInstance) {
        qCCritical(lcAutostart) << "StartAtLogin is used from QML before the program set it";
        return nullptr;
    }
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

void StartAtLogin::setEnabled(bool enabled) {
    // The preference is stored before the entry is touched, so even a failed write counts as a
    // choice and stops backgroundListeningChanged from switching it on later.
    m_prefs.setBoolean(QString::fromLatin1(preferenceKey), enabled);
    if (!(enabled ? m_entry.write() : m_entry.remove()))
        qCWarning(lcAutostart) << "the autostart entry could not be"
                               << (enabled ? "written" : "removed");
    // Reread from the entry, so after a failed write or remove the switch shows the real state.
    m_enabled = m_entry.exists();
    // Also when nothing changed: a switch the user flipped must snap back to the truth.
    emit enabledChanged();
}

void StartAtLogin::backgroundListeningChanged(bool on) {
    // Only turning listening on while no choice is stored enables autostart; turning it off never
    // changes it.
    if (on && !m_prefs.contains(QString::fromLatin1(preferenceKey)))
        setEnabled(true);
}

} // namespace amarel
