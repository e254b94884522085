// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <optional>

class QDBusPendingCallWatcher;

namespace amarel {

// Whether the desktop asks for reduced motion. Read from the desktop portal's settings
// (org.freedesktop.portal.Settings, key "enable-animations" of "org.gnome.desktop.interface",
// which GNOME's Accessibility > Reduce Animation sets and the GTK portal backend forwards) and
// followed through its SettingChanged signal. Where no portal answers, GTK's own
// settings.ini ("gtk-enable-animations" in the [Settings] group of
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini); where neither says anything, motion is not reduced.
class DesktopMotion final : public QObject {
    Q_OBJECT

public:
    explicit DesktopMotion(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);

    bool reduced() const { return m_reduced; }

    // The GTK settings file's answer: true or false when it names the key, nothing otherwise.
    static std::optional<bool> gtkAnimationsEnabled(const QString& settingsIni);

signals:
    void reducedChanged(bool reduced);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void portalAnswered(QDBusPendingCallWatcher* call);
    void useFallback();
    void setReduced(bool reduced);

    QDBusConnection m_bus;
    bool m_reduced = false;
};

} // namespace amarel
