// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/PartnerInfo.h"

namespace amarel {
namespace {
QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

// Joins the fields as key=value pairs separated by single spaces, with "none" for an absent
// battery, mic mode or expiry. The expiry is printed in UTC so the text does not change with the
// local zone. The name and zone are left out here and added by toString.
QString describe(const PartnerInfo& p) {
    QStringList parts;
    parts << QStringLiteral("online=") + yesNo(p.online)
          << QStringLiteral("talking=") + yesNo(p.talking)
          << QStringLiteral("open-mic=") + yesNo(p.openMic)
          << QStringLiteral("mode=") + rawValue(p.mode)
          << QStringLiteral("speaker=") + yesNo(p.speakerOn)
          << QStringLiteral("battery=") +
                 (p.battery ? QString::number(*p.battery) : QStringLiteral("none"))
          << QStringLiteral("charging=") + yesNo(p.charging)
          << QStringLiteral("mic-mode=") +
                 (p.micMode ? rawValue(*p.micMode) : QStringLiteral("none"))
          << QStringLiteral("expires=") + (p.appExpires
                                               ? p.appExpires->toUTC().toString(Qt::ISODate)
                                               : QStringLiteral("none"));
    return parts.join(QLatin1Char(' '));
}

char* toString(const PartnerInfo& p) {
    // The name is quoted so that an empty name or one with spaces stays readable, e.g. name=""
    // tz=none online=false ...
    const QString text = QStringLiteral("name=\"") + p.name + QStringLiteral("\" tz=") +
                         p.tz.value_or(QStringLiteral("none")) + QLatin1Char(' ') + describe(p);
    // qstrdup allocates with new[], so the caller owns the copy and must free it with delete[], as
    // QTest does with toString results.
    return qstrdup(text.toUtf8().constData());
}

} // namespace amarel
