// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/LiveActivityService.h"

#include <QObject>

namespace amarel {

// An in-memory live activity service. Answers are posted to the event loop, as a real
// service's would be; the list is the state at the time of the call.
class FakeLiveActivityService final : public LiveActivityService {
public:
    using ContentState = AmarelActivityAttributes::ContentState;

    bool activitiesEnabled() const override { return m_enabled; }
    ActivityState state(const QString& id) const override;
    void request(const AmarelActivityAttributes& attributes, const ContentState& content,
                 RequestAnswer answer) override;
    void update(const QString& id, const ContentState& content) override;
    void end(const QString& id) override;
    void list(std::function<void(QList<Activity>)> answer) override;

    // The platform's side.
    void setActivitiesEnabled(bool enabled) { m_enabled = enabled; }
    // Requests fail with this description while it is not empty.
    void setRequestError(const QString& error) { m_requestError = error; }
    // The user dismisses an activity.
    void dismiss(const QString& id);
    // An activity left by an earlier run of the program.
    QString addLeftover(const AmarelActivityAttributes& attributes, const ContentState& content);

    // Activities that are neither ended nor dismissed.
    QList<Activity> liveActivities() const;
    QList<Activity> allActivities() const { return m_activities; }
    int requestCount() const { return m_requests; }
    int endCount() const { return m_ends; }
    // Every update received, in order, with the id it was for.
    QList<std::pair<QString, ContentState>> updates() const { return m_updates; }

private:
    Activity* find(const QString& id);
    QString add(const AmarelActivityAttributes& attributes, const ContentState& content);

    QObject m_context; // queued answers die with the fake
    bool m_enabled = true;
    QString m_requestError;
    QList<Activity> m_activities;
    QList<std::pair<QString, ContentState>> m_updates;
    int m_requests = 0;
    int m_ends = 0;
    int m_nextId = 1;
};

} // namespace amarel
