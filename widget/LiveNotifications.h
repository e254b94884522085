// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/AmarelActivityAttributes.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace amarel {

// One resident freedesktop notification per live activity, replaced in place on every
// change; what desktop and phone shells show on their lock screens. Also the widget's one
// notice that is not an activity ("Amarel is not running").
class LiveNotifications final : public QObject {
    Q_OBJECT
public:
    using State = AmarelActivityAttributes::ContentState;

    static constexpr QLatin1StringView category{"x-amarel.live"};
    static constexpr QLatin1StringView heartbeatAction{"heartbeat"};
    static constexpr QLatin1StringView speakerAction{"speaker"};
    static constexpr QLatin1StringView openAction{"default"};

    explicit LiveNotifications(QDBusConnection connection = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    // Sends or replaces the activity's notification; nothing when it already shows this.
    void show(const QString& activityId, const QString& partnerName, const State& state);
    void withdraw(const QString& activityId);
    void noticeProgramMissing();
    void noticeProgramNotStarted();

signals:
    void actionInvoked(const QString& activityId, const QString& action);
    // The user closed the activity's notification.
    void closedByUser(const QString& activityId);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    struct Shown {
        QString partnerName;
        State state;
    };
    struct Entry {
        uint serverId = 0;
        bool sending = false;
        bool withdrawn = false;
        std::optional<Shown> shown;  // what the server has
        std::optional<Shown> wanted; // what it should have
    };

    void send(const QString& activityId);
    void notice(const QString& summary, const QString& body);
    QString activityOf(uint serverId) const;
    bool sendingAny() const;
    void replayEarly(uint serverId);

    QDBusConnection m_connection;
    QHash<QString, Entry> m_entries;
    uint m_noticeId = 0;
    // Server signals for an id not known yet: the server can signal before our process has
    // read its answer to the Notify call that carries the id.
    struct Early {
        uint id = 0;
        QString action; // empty: closed with `reason`
        uint reason = 0;
    };
    QList<Early> m_early;
};

} // namespace amarel
