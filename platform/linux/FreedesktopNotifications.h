// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>

namespace amarel {

// Local notifications through org.freedesktop.Notifications. An identifier maps to the
// server's id of the last notification shown under it, passed as replaces_id so that a
// new one replaces it. Scheduled notifications wait on the clock in this process.
class FreedesktopNotifications final : public QObject, public Notifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(Clock& clock = Clock::system(),
                                      QDBusConnection connection = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    void requestAuthorization(std::function<void(bool granted)> answer) override;
    void post(const QString& identifier, const QString& title, const QString& body) override;
    // A time already past shows the notification at once.
    void schedule(const QString& identifier, const QString& title, const QString& body,
                  const QDateTime& when) override;
    void cancel(const QString& identifier) override;

    // Identifiers of the scheduled notifications still waiting.
    QStringList pendingIdentifiers() const;

private slots:
    void onNotificationClosed(uint id, uint reason);

private:
    struct Content {
        QString title;
        QString body;
    };
    struct Pending {
        QString identifier;
        Content content;
        QDateTime when;
    };

    void send(const QString& identifier, const Content& content);
    void firePending();
    void arm();

    Clock& m_clock;
    QDBusConnection m_connection;
    QDBusServiceWatcher m_watcher;
    std::unique_ptr<Timer> m_timer;
    QList<Pending> m_pending;
    QHash<QString, uint> m_shown;      // identifier -> the server's notification id
    QSet<QString> m_inFlight;          // identifiers with a Notify call unanswered
    QHash<QString, Content> m_waiting; // the latest post behind an unanswered one
};

} // namespace amarel
