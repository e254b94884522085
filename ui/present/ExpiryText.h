// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace amarel {

// Which install the expiry banner warns about: the own one first, when it expires within
// 48 hours or has expired; else the partner's, only while connected.
struct ExpiryChoice {
    enum class Kind { none, mine, partner };
    Kind kind = Kind::none;
    QDateTime date;
};
ExpiryChoice chooseExpiryBanner(const QDateTime& now, const std::optional<QDateTime>& ownExpiry,
                                bool connected, const std::optional<QDateTime>& partnerExpiry);
QString expiryBannerName(ExpiryChoice::Kind kind);

// The banner's message and action text for a choice, given the remaining-time text.
QString expiryMessage(ExpiryChoice::Kind kind, const QString& partnerName,
                      const QString& remaining);
QString expiryAction(ExpiryChoice::Kind kind);

} // namespace amarel
