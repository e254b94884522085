// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/BundleInfo.h"
#include "platform/Clock.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

namespace amarel {

class Notifications;
class UrlOpener;

// The install's expiry: read from the provisioning profile in the bundle, reminded before
// it with two local notifications, shown as a short remaining-time text, renewed through
// an installer app.
class SigningInfo {
public:
    explicit SigningInfo(Notifications& notifications,
                         const BundleInfo& bundle = BundleInfo::main(),
                         Clock& clock = Clock::system(), UrlOpener* urlOpener = nullptr);

    // Read from "embedded.mobileprovision" on first use and kept; none when there is no
    // readable profile or it has no "ExpirationDate" date.
    std::optional<QDateTime> expirationDate() const;

    // Replaces the two reminders ("amarel.expiry.24h", "amarel.expiry.3h"); a reminder
    // whose time is not more than a minute away is dropped. Nothing without an expiry.
    void scheduleReminders();

    // "expiry.days" from 24 hours on, else "expiry.hours" (0 once the date has passed).
    QString remainingText(const QDateTime& date) const;

    // Opens the first installer app with a registered handler, if any.
    void openRefresher();

    // The profile's expiry from the bytes of a signed profile container.
    static std::optional<QDateTime> parseExpirationDate(QByteArrayView profile);

private:
    Notifications& m_notifications;
    const BundleInfo& m_bundle;
    Clock& m_clock;
    UrlOpener& m_urlOpener;
    mutable std::optional<std::optional<QDateTime>> m_expirationDate;
};

} // namespace amarel
