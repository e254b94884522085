// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Notifications.h"

#include <QList>
#include <QMap>

namespace amarel {

// Records what is posted, scheduled and cancelled; nothing is shown and nothing fires.
class FakeNotifications final : public Notifications {
public:
    // One entry per post() call, in call order; posting the same identifier twice keeps both.
    struct Shown {
        QString identifier;
        QString title;
        QString body;
    };
    struct Scheduled {
        QString title;
        QString body;
        QDateTime when;
    };

    // Answers synchronously, inside the call, with the current grant. A null callback is still
    // counted as a request.
    void requestAuthorization(std::function<void(bool granted)> answer) override {
        ++m_authorizationRequests;
        if (answer)
            answer(m_granted);
    }
    // Posted entries stay recorded; cancel() does not touch them.
    void post(const QString& identifier, const QString& title, const QString& body) override {
        m_posted.append({identifier, title, body});
    }
    void schedule(const QString& identifier, const QString& title, const QString& body,
                  const QDateTime& when) override {
        // Scheduling an identifier again overwrites its entry, but each call is counted. Two
        // schedules of "a" give scheduleCalls() 2 and one map entry.
        m_scheduled.insert(identifier, {title, body, when});
        ++m_scheduleCalls;
    }
    // Recorded even when nothing was pending under that identifier; repeated cancels appear
    // repeatedly.
    void cancel(const QString& identifier) override {
        m_scheduled.remove(identifier);
        m_cancelled.append(identifier);
    }

    void setGranted(bool granted) { m_granted = granted; }
    int authorizationRequests() const { return m_authorizationRequests; }
    const QList<Shown>& posted() const { return m_posted; }
    // Pending by identifier (a later schedule replaces an earlier one).
    const QMap<QString, Scheduled>& scheduled() const { return m_scheduled; }
    int scheduleCalls() const { return m_scheduleCalls; }
    const QStringList& cancelled() const { return m_cancelled; }

private:
    // Authorization is granted unless a test calls setGranted(false).
    bool m_granted = true;
    int m_authorizationRequests = 0;
    int m_scheduleCalls = 0;
    QList<Shown> m_posted;
    // QMap orders entries by identifier, not by the order they were scheduled.
    QMap<QString, Scheduled> m_scheduled;
    QStringList m_cancelled;
};

} // namespace amarel
