// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/SigningInfo.h"

#include "platform/Notifications.h"
#include "platform/PropertyList.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QTime>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <array>
#include <climits>

namespace amarel {
namespace {

struct Reminder {
    const char* identifier;
    qint64 secondsBefore;
};
constexpr std::array<Reminder, 2> reminders{{
    {"amarel.expiry.24h", 86400},
    {"amarel.expiry.3h", 10800},
}};

// A reminder must be more than this far away to be scheduled.
constexpr qint64 minimumLeadSeconds = 60;

constexpr std::array<const char*, 3> installerSchemes{"sidestore://", "altstore://",
                                                      "sideinstaller://"};

// The calendar trigger matches year, month, day, hour and minute in local time.
QDateTime toMinute(const QDateTime& time) {
    QDateTime local = time.toLocalTime();
    local.setTime(QTime(local.time().hour(), local.time().minute()));
    return local.toUTC();
}

} // namespace

SigningInfo::SigningInfo(Notifications& notifications, const BundleInfo& bundle, Clock& clock,
                         UrlOpener* urlOpener)
    : m_notifications(notifications)
    , m_bundle(bundle)
    , m_clock(clock)
    , m_urlOpener(urlOpener ? *urlOpener : UrlOpener::system()) {}

std::optional<QDateTime> SigningInfo::parseExpirationDate(QByteArrayView profile) {
    // The profile is a signed container with the property list inside as plain text.
    const qsizetype start = profile.indexOf(QByteArrayView("<?xml"));
    if (start < 0)
        return std::nullopt;
    constexpr QByteArrayView closing("</plist>");
    const qsizetype end = profile.indexOf(closing, start);
    if (end < 0)
        return std::nullopt;
    const auto plist = parsePropertyList(profile.sliced(start, end + closing.size() - start));
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant date = plist->toMap().value(QStringLiteral("ExpirationDate"));
    if (date.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return date.toDateTime();
}

std::optional<QDateTime> SigningInfo::expirationDate() const {
    if (!m_expirationDate) {
        QFile file(m_bundle.resourcePath(QStringLiteral("embedded.mobileprovision")));
        m_expirationDate =
            file.open(QIODevice::ReadOnly) ? parseExpirationDate(file.readAll()) : std::nullopt;
    }
    return *m_expirationDate;
}

void SigningInfo::scheduleReminders() {
    const auto expiry = expirationDate();
    if (!expiry)
        return;
    for (const Reminder& reminder : reminders)
        m_notifications.cancel(QString::fromLatin1(reminder.identifier));
    const QDateTime now = m_clock.now();
    for (const Reminder& reminder : reminders) {
        const QDateTime fire = expiry->addSecs(-reminder.secondsBefore);
        if (fire <= now.addSecs(minimumLeadSeconds))
            continue;
        //% "Amarel expires soon"
        const QString title = qtTrId("expiry.notif.title");
        //% "Open your installer and refresh Amarel to keep it working."
        const QString body = qtTrId("expiry.notif.body");
        m_notifications.schedule(QString::fromLatin1(reminder.identifier), title, body,
                                 toMinute(fire));
    }
}

QString SigningInfo::remainingText(const QDateTime& date) const {
    // Truncated toward zero: 30 minutes left and 30 minutes past both give 0 hours.
    const qint64 hours = m_clock.now().secsTo(date) / 3600;
    //% "%n h"
    if (hours < 0)
        return qtTrId("expiry.hours", 0);
    //% "%n d"
    if (hours >= 24)
        return qtTrId("expiry.days", int(std::min<qint64>(hours / 24, INT_MAX)));
    //% "%n h"
    return qtTrId("expiry.hours", int(hours));
}

void SigningInfo::openRefresher() {
    for (const char* scheme : installerSchemes) {
        const QUrl url(QString::fromLatin1(scheme));
        if (url.isValid() && m_urlOpener.canOpen(url)) {
            m_urlOpener.open(url);
            return;
        }
    }
}

} // namespace amarel
