// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/SettingsText.h"

namespace amarel {

// Each of the four kinds returns from inside the switch, so the empty string after it is reached
// only by a kind value outside them.
QString pttText(const PushToTalkBridge::Status& status) {
    switch (status.kind) {
    case PushToTalkBridge::Status::Kind::disabled:
        //% "Off"
        return qtTrId("settings.ptt.off");
    case PushToTalkBridge::Status::Kind::starting:
        return QStringLiteral("\u2026");
    case PushToTalkBridge::Status::Kind::joined:
        //% "On"
        return qtTrId("settings.ptt.on");
    case PushToTalkBridge::Status::Kind::failed:
        // A failure shows the status's own text as it comes, with no translation added here.
        return status.text;
    }
    return {};
}

QString versionText(const QJsonValue& shortVersion, const QJsonValue& build) {
    const auto text = [](const QJsonValue& value) {
        // Anything that is not a string, a number included, becomes "?": short version "1.2" and a
        // numeric build 34 give "1.2 (?)".
        return value.isString() ? value.toString() : QStringLiteral("?");
    };
    return text(shortVersion) + QStringLiteral(" (") + text(build) + QLatin1Char(')');
}

QString expiresText(const std::optional<QDateTime>& expiry, const QLocale& locale) {
    // An empty optional and an invalid date both give "", which leaves the row blank.
    if (!expiry || !expiry->isValid())
        return {};
    // Converted to local time first, so the row shows the user's own clock time.
    return locale.toString(expiry->toLocalTime(), QLocale::ShortFormat);
}

} // namespace amarel
