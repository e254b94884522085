// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "device/PushToTalkBridge.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <optional>

namespace amarel {

// The settings' push-to-talk row: off, an ellipsis while starting, on, or the failure's own
// message.
QString pttText(const PushToTalkBridge::Status& status);

// "1.2 (34)" from the bundle's short version and build; a missing or non-text value is "?".
QString versionText(const QJsonValue& shortVersion, const QJsonValue& build);

// The expiry row: the date in the locale's short date and time; "" when unknown.
QString expiresText(const std::optional<QDateTime>& expiry, const QLocale& locale = QLocale());

} // namespace amarel
