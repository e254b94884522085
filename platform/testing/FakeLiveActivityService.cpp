// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/FakeLiveActivityService.h"

namespace amarel {

using ActivityState = LiveActivityService::ActivityState;

// Ids never repeat because add() numbers them, so the first match is the only one. An unknown id
// reports Dismissed, the same as an ended or dismissed activity.
LiveActivityService::ActivityState FakeLiveActivityService::state(const QString& id) const {
    for (const Activity& activity : m_activities) {
        if (activity.id == id)
            return activity.state;
    }
    return ActivityState::Dismissed;
}

void FakeLiveActivityService::request(const AmarelActivityAttributes& attributes,
                                      const ContentState& content, RequestAnswer answer) {
    // Counted whether or not the request then fails.
    ++m_requests;
    std::optional<QString> id;
    // The error is copied now, so changing it after this call does not alter the answer already
    // queued.
    const QString error = m_requestError;
    if (error.isEmpty())
        id = add(attributes, content);
    // Posted to the thread of `m_context`, so `answer` runs after request() returns. `answer`
    // receives either an id with an empty error, or no id with the error.
    QMetaObject::invokeMethod(
        &m_context, [answer = std::move(answer), id, error] { answer(id, error); },
        Qt::QueuedConnection);
}

void FakeLiveActivityService::update(const QString& id, const ContentState& content) {
    // Every call is logged, even for an unknown or dismissed id. Only an Active activity takes the
    // new content.
    m_updates.append({id, content});
    if (Activity* activity = find(id); activity && activity->state == ActivityState::Active)
        activity->content = content;
}

void FakeLiveActivityService::end(const QString& id) {
    // Counts every call, including calls for unknown ids. end() and dismiss() both leave the
    // activity Dismissed, so state() cannot tell them apart.
    ++m_ends;
    if (Activity* activity = find(id))
        activity->state = ActivityState::Dismissed;
}

void FakeLiveActivityService::list(std::function<void(QList<Activity>)> answer) {
    // Copied now; changes made before the queued answer runs do not show in it.
    QList<Activity> kept;
    for (const Activity& activity : std::as_const(m_activities)) {
        if (activity.state != ActivityState::Dismissed)
            kept.append(activity);
    }
    QMetaObject::invokeMethod(
        &m_context, [answer = std::move(answer), kept] { answer(kept); }, Qt::QueuedConnection);
}

void FakeLiveActivityService::dismiss(const QString& id) {
    if (Activity* activity = find(id))
        activity->state = ActivityState::Dismissed;
}

// Takes the same path as a successful request, but counts no request and sends no answer.
QString FakeLiveActivityService::addLeftover(const AmarelActivityAttributes& attributes,
                                             const ContentState& content) {
    return add(attributes, content);
}

QList<LiveActivityService::Activity> FakeLiveActivityService::liveActivities() const {
    QList<Activity> out;
    for (const Activity& activity : m_activities) {
        if (activity.state == ActivityState::Active)
            out.append(activity);
    }
    return out;
}

// The pointer goes into `m_activities` and is good only until the list is next appended to.
LiveActivityService::Activity* FakeLiveActivityService::find(const QString& id) {
    for (Activity& activity : m_activities) {
        if (activity.id == id)
            return &activity;
    }
    return nullptr;
}

QString FakeLiveActivityService::add(const AmarelActivityAttributes& attributes,
                                     const ContentState& content) {
    // Ids run "activity-1", "activity-2" and onward. The counter is shared by request() and
    // addLeftover().
    const QString id = QStringLiteral("activity-%1").arg(m_nextId++);
    m_activities.append({id, attributes, content, ActivityState::Active});
    return id;
}

} // namespace amarel
