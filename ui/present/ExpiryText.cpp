// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/ExpiryText.h"

#include "ui/present/Formatted.h"

namespace amarel {
namespace {

// 48 hours.
constexpr qint64 warningSeconds = 172800;

// For a date in the past, secsTo is negative, so an expired install also counts as expiring soon.
// A missing or invalid date never warns. A date 47 hours away gives 169200, which is below 172800.
bool expiresSoon(const QDateTime& now, const std::optional<QDateTime>& date) {
    return date && date->isValid() && now.secsTo(*date) < warningSeconds;
}

} // namespace

// The own install's warning wins over the partner's. The partner's counts only while connected,
// even if their date is close.
ExpiryChoice chooseExpiryBanner(const QDateTime& now, const std::optional<QDateTime>& ownExpiry,
                                bool connected, const std::optional<QDateTime>& partnerExpiry) {
    if (expiresSoon(now, ownExpiry))
        return {ExpiryChoice::Kind::mine, *ownExpiry};
    if (connected && expiresSoon(now, partnerExpiry))
        return {ExpiryChoice::Kind::partner, *partnerExpiry};
    // No warning gives Kind::none with a default, null date.
    return {};
}

// These are the stable names the interface matches on; anything unexpected falls through to
// "none".
QString expiryBannerName(ExpiryChoice::Kind kind) {
    switch (kind) {
    case ExpiryChoice::Kind::mine:
        return QStringLiteral("mine");
    case ExpiryChoice::Kind::partner:
        return QStringLiteral("partner");
    case ExpiryChoice::Kind::none:
        break;
    }
    return QStringLiteral("none");
}

// For Kind::none, the message is an empty string.
QString expiryMessage(ExpiryChoice::Kind kind, const QString& partnerName,
                      const QString& remaining) {
    switch (kind) {
    case ExpiryChoice::Kind::mine:
        //% "Your install expires in %1. Refresh it now."
        return formatted(qtTrId("expiry.mine"), {remaining});
    case ExpiryChoice::Kind::partner:
        //% "%1's install expires in %2."
        return formatted(qtTrId("expiry.partner"), {partnerName, remaining});
    case ExpiryChoice::Kind::none:
        break;
    }
    return {};
}

// Only the own install has an action; the partner banner gets an empty action text.
QString expiryAction(ExpiryChoice::Kind kind) {
    //% "Refresh"
    return kind == ExpiryChoice::Kind::mine ? qtTrId("expiry.refresh") : QString();
}

} // namespace amarel
