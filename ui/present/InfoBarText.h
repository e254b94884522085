// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace amarel {

// The city of a time-zone identifier: the part after its last "/" (empty parts skipped),
// underscores as spaces; "America/New_York" is "New York".
QString cityOfZone(const QString& zoneId);

// The info bar's partner clock at `now`: shown only for a zone the system knows.
struct PartnerTime {
    bool shown = false;
    QString text; // city, a space, the short time
    QString icon; // "sun.max.fill" from 7:00 to 20:59 there, else "moon.fill"
};
PartnerTime partnerTime(const QString& zoneId, const QDateTime& now,
                        const QLocale& locale = QLocale());

// The battery item: "80%" and the symbol for the level, a bolt while charging.
QString batteryText(int level);
QString batteryIcon(int level, bool charging);

} // namespace amarel
