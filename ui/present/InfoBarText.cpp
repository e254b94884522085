// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/InfoBarText.h"

#include "core/NoteText.h"

#include <QTimeZone>

namespace amarel {
QString cityOfZone(const QString& zoneId) {
    // "" or "/" give no parts, so the whole identifier is used; "UTC" stays "UTC".
    const QStringList parts = zoneId.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString city = parts.isEmpty() ? zoneId : parts.last();
    return city.replace(QLatin1Char('_'), QLatin1Char(' '));
}

PartnerTime partnerTime(const QString& zoneId, const QDateTime& now, const QLocale& locale) {
    if (zoneId.isEmpty())
        return {};
    // An identifier the system does not know gives an invalid zone, and no clock is shown.
    const QTimeZone zone(zoneId.toUtf8());
    if (!zone.isValid())
        return {};
    const QDateTime there = now.toTimeZone(zone);
    // A failed conversion falls back to noon, which shows the sun icon.
    const int hour = there.isValid() ? there.time().hour() : 12;
    // Hours 7 through 20 inclusive, that is 07:00 to 20:59 local time there.
    const bool day = hour >= 7 && hour <= 20;
    return {true,
            cityOfZone(zoneId) + QLatin1Char(' ') + shortTimeWithoutSeconds(locale, there.time()),
            day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.fill")};
}

QString batteryText(int level) {
    // In the locale's digits and percent sign, as the partner's time beside it.
    const QLocale locale;
    // The default locale is taken at each call.
    return locale.toString(level) + locale.percent();
}

// Charging overrides the level. The bands are 0 to 14, 15 to 39, 40 to 64, 65 to 89, and 90 and
// up; 40 gives "battery.50percent".
QString batteryIcon(int level, bool charging) {
    if (charging)
        return QStringLiteral("bolt.fill");
    if (level <= 14)
        return QStringLiteral("battery.0percent");
    if (level <= 39)
        return QStringLiteral("battery.25percent");
    if (level <= 64)
        return QStringLiteral("battery.50percent");
    if (level <= 89)
        return QStringLiteral("battery.75percent");
    return QStringLiteral("battery.100percent");
}

} // namespace amarel
