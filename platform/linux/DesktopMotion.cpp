// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/DesktopMotion.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <utility>

// Tracks whether the desktop wants reduced motion, and emits reducedChanged only when the value
// really changes. The constructor subscribes to the portal's SettingChanged signal and sends one
// asynchronous Read. portalAnswered() takes a Boolean answer; a non-Boolean or failed answer, or
// no bus at all, leads to one reading of GTK's settings.ini through gtkAnimationsEnabled(). Both
// sources say whether animations are enabled, so reduced is set to the negation.
Q_LOGGING_CATEGORY(lcMotion, "amarel.motion")

namespace amarel {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.gnome.desktop.interface");
const QString key = QStringLiteral("enable-animations");

// Read gives the value wrapped in one more variant (the portal's older, still answered form).
QVariant unwrapped(QVariant value) {
    // Loops so that any depth of nesting ends at the inner value; a value that is not a variant
    // passes through unchanged.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopMotion::DesktopMotion(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus) {
    // Without a bus only the file is read, and later changes are not followed.
    if (!m_bus.isConnected()) {
        useFallback();
        return;
    }
    // Any sender on the portal's path: the portal's name may be taken after we start.
    if (!m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                       this, SLOT(settingChanged(QString, QString, QDBusVariant))))
        qCDebug(lcMotion) << "the portal's setting changes cannot be followed";
    // Sent asynchronously so that construction does not wait on the portal; until the reply
    // arrives, m_reduced stays false.
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << group << key;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopMotion::portalAnswered);
}

void DesktopMotion::portalAnswered(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    const QVariant value = reply.isError() ? QVariant() : unwrapped(reply.argumentAt(0));
    // An error reply gives an invalid QVariant, which also fails this check; so does a non-Boolean
    // value, and both lead to the file.
    if (value.metaType() != QMetaType::fromType<bool>()) {
        qCDebug(lcMotion) << "no animation setting from the portal:" << reply.error().message();
        useFallback();
        return;
    }
    setReduced(!value.toBool());
}

void DesktopMotion::settingChanged(const QString& changedGroup, const QString& changedKey,
                                   const QDBusVariant& value) {
    // Only this group and key matter; a non-Boolean value in a change is ignored rather than sent
    // to the file.
    if (changedGroup != group || changedKey != key)
        return;
    const QVariant enabled = unwrapped(value.variant());
    if (enabled.metaType() == QMetaType::fromType<bool>())
        setReduced(!enabled.toBool());
}

void DesktopMotion::useFallback() {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                QStringLiteral("gtk-3.0/settings.ini"));
    QFile file(path);
    // A missing or unreadable file, or one that does not name the key, leaves the current value.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    if (const auto enabled = gtkAnimationsEnabled(QString::fromUtf8(file.readAll())))
        setReduced(!*enabled);
}

std::optional<bool> DesktopMotion::gtkAnimationsEnabled(const QString& settingsIni) {
    bool inSettings = false;
    // A section header turns inSettings on only for exactly [Settings]. The first key there with a
    // recognised value decides, and an unrecognised value such as "yes" is skipped so a later line
    // may decide. Example: "gtk-enable-animations = 0" gives false.
    for (QString line : settingsIni.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSettings || equals < 0 ||
            line.left(equals).trimmed() != QLatin1String("gtk-enable-animations"))
            continue;
        // GKeyFile's Booleans: true/false, also 1/0.
        const QString value = line.mid(equals + 1).trimmed().toLower();
        if (value == QLatin1String("true") || value == QLatin1String("1"))
            return true;
        if (value == QLatin1String("false") || value == QLatin1String("0"))
            return false;
    }
    return std::nullopt;
}

void DesktopMotion::setReduced(bool reduced) {
    // std::exchange stores the new value and returns the old one, so the signal fires only on a
    // difference.
    if (std::exchange(m_reduced, reduced) != reduced)
        emit reducedChanged(reduced);
}

} // namespace amarel
