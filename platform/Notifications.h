// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace amarel {

class Clock;

// Local notifications. On Linux: freedesktop Notifications over D-Bus; reminders at a
// calendar time are timers held by the running program.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Answers on the main thread; granted when a notification server answers.
    virtual void requestAuthorization(std::function<void(bool granted)> answer) = 0;
    // Shows a notification now. An identifier replaces the earlier notification of the
    // same identifier instead of stacking; an empty one always adds a new notification.
    virtual void post(const QString& identifier, const QString& title, const QString& body) = 0;
    // Shows a notification at `when` (UTC); a pending one with the same identifier is replaced.
    virtual void schedule(const QString& identifier, const QString& title, const QString& body,
                          const QDateTime& when) = 0;
    // Drops the pending notification of that identifier; one already shown stays.
    virtual void cancel(const QString& identifier) = 0;

    // freedesktop Notifications on the session bus; scheduled ones wait on `clock`.
    static std::unique_ptr<Notifications> createDefault(Clock& clock);
};

} // namespace amarel
