// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/LiveNotifications.h"

#include "widget/LivePresentation.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcLiveNotifications, "amarel.widget.notifications")

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// NotificationClosed reasons of the freedesktop notification protocol.
constexpr uint reasonDismissedByUser = 2;

QDBusMessage notify(uint replaces, const QString& summary, const QString& body,
                    const QStringList& actions, const QVariantMap& hints, int timeoutMs) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // Notify's arguments in the protocol's order: application name, the id to replace (0 asks for
    // a new one), an empty icon, summary, body, action pairs, hints and the timeout in
    // milliseconds.
    message << QStringLiteral("Amarel") << replaces << QString() << summary << body << actions
            << hints << timeoutMs;
    return message;
}

} // namespace

LiveNotifications::LiveNotifications(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection)) {
    // These server signals arrive for every notification on the bus, including other applications'
    // ones; the slots map ids back to activities and drop the rest.
    m_connection.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onClosed(uint, uint)));
}

void LiveNotifications::show(const QString& activityId, const QString& partnerName,
                             const State& state) {
    // operator[] creates the entry on the first show of an activity.
    Entry& entry = m_entries[activityId];
    entry.wanted = Shown{partnerName, state};
    // A later show cancels a withdraw that was deferred while a send was in flight.
    entry.withdrawn = false;
    if (entry.sending)
        return; // sent again with the latest content when the server has answered
    // Skips the call only when the server has acknowledged an id and holds exactly this content;
    // after a failure or a server-side close shown is empty, so the content is sent again.
    if (entry.serverId != 0 && entry.shown && entry.shown->partnerName == partnerName &&
        entry.shown->state == state)
        return;
    send(activityId);
}

void LiveNotifications::send(const QString& activityId) {
    Entry& entry = m_entries[activityId];
    // Callers make sure wanted is set; this copy is what gets sent and what the reply is later
    // compared with.
    const Shown content = *entry.wanted;
    const live::Action speaker = live::speakerAction(content.state);
    // Actions are id/label pairs, and the speaker label follows the current state.
    const QStringList actions{openAction,      qtTrId("widget.open"),
                              heartbeatAction, qtTrId(live::heartbeatAction().key),
                              speakerAction,   qtTrId(speaker.key)};
    // Resident keeps the notification after an action is invoked; urgency 1 is normal.
    const QVariantMap hints{{QStringLiteral("resident"), true},
                            {QStringLiteral("category"), QString(category)},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    entry.sending = true;
    // Never expiring: the activity stays until it ends or the user closes it.
    const QDBusMessage message =
        notify(entry.serverId, content.partnerName,
               live::notificationBody(content.state, content.partnerName), actions, hints, 0);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, activityId, content] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            // Looked up again because the entry may have been removed while the call was pending,
            // for example when the user closed it.
            auto it = m_entries.find(activityId);
            if (it == m_entries.end())
                return;
            it->sending = false;
            if (reply.isError()) {
                qCInfo(lcLiveNotifications) << "notification not shown:" << reply.error().message();
                // serverId is kept, so a later send still replaces the old notification; no resend
                // happens here after a failure, but the next show sends again because shown is
                // empty.
                it->shown.reset();
            } else {
                it->serverId = reply.value();
                it->shown = content;
            }
            // Read before withdraw can erase the entry.
            const uint serverId = it->serverId;
            if (it->withdrawn) {
                const QString id = activityId;
                withdraw(id);
                return;
            }
            // Content wanted by shows that arrived during the call is sent now, replacing the
            // notification just acknowledged.
            const bool stale = !reply.isError() && it->wanted &&
                               (it->wanted->partnerName != content.partnerName ||
                                it->wanted->state != content.state);
            if (stale)
                send(activityId);
            // Events that the server sent for this id before the reply was read are replayed now
            // that the id maps to its activity.
            replayEarly(serverId);
        });
}

void LiveNotifications::withdraw(const QString& activityId) {
    auto it = m_entries.find(activityId);
    if (it == m_entries.end())
        return;
    // While Notify is unanswered there is no id to close yet, so the reply handler calls withdraw
    // again.
    if (it->sending) {
        it->withdrawn = true;
        return;
    }
    if (it->serverId != 0) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface,
                                                              QStringLiteral("CloseNotification"));
        message << it->serverId;
        m_connection.asyncCall(message);
    }
    m_entries.erase(it);
}

void LiveNotifications::noticeProgramMissing() {
    notice(qtTrId("widget.notRunning"), qtTrId("widget.notRunning.body"));
}

void LiveNotifications::noticeProgramNotStarted() {
    notice(qtTrId("widget.notStarted"), QString());
}

// Replaces the previous notice instead of stacking one per press.
void LiveNotifications::notice(const QString& summary, const QString& body) {
    // A timeout of -1 leaves the expiry to the server; the notice has no actions and no hints.
    const QDBusMessage message = notify(m_noticeId, summary, body, {}, {}, -1);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            qCInfo(lcLiveNotifications) << "notice not shown:" << reply.error().message();
        else
            m_noticeId = reply.value();
    });
}

QString LiveNotifications::activityOf(uint serverId) const {
    // 0 means no id, and unacknowledged entries still carry it, so 0 must never match.
    if (serverId == 0)
        return QString();
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->serverId == serverId)
            return it.key();
    }
    return QString();
}

// Early events matter only while some Notify reply is outstanding; otherwise an unknown id cannot
// become known.
bool LiveNotifications::sendingAny() const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry.sending; });
}

void LiveNotifications::replayEarly(uint serverId) {
    if (serverId == 0 || m_early.isEmpty())
        return;
    // The list is taken out first, so the handlers and any re-queued events append to a fresh one.
    const QList<Early> early = std::exchange(m_early, {});
    for (const Early& event : early) {
        // Events for other ids are kept while a reply is still outstanding and dropped otherwise;
        // for this id, an action replays as one and an empty action replays as a close.
        if (event.id != serverId && sendingAny())
            m_early.append(event);
        else if (event.id == serverId && !event.action.isEmpty())
            onActionInvoked(event.id, event.action);
        else if (event.id == serverId)
            onClosed(event.id, event.reason);
    }
}

void LiveNotifications::onActionInvoked(uint id, const QString& action) {
    const QString activityId = activityOf(id);
    if (!activityId.isEmpty())
        emit actionInvoked(activityId, action);
    else if (id != 0 && id != m_noticeId && sendingAny())
        m_early.append({id, action, 0});
}

void LiveNotifications::onClosed(uint id, uint reason) {
    // The next notice then opens a new notification instead of replacing a closed one.
    if (id == m_noticeId)
        m_noticeId = 0;
    const QString activityId = activityOf(id);
    if (activityId.isEmpty()) {
        if (id != 0 && sendingAny())
            m_early.append({id, QString(), reason});
        return;
    }
    Entry& entry = m_entries[activityId];
    if (reason == reasonDismissedByUser) {
        // Removed before closedByUser, so any withdraw that follows finds no entry and sends no
        // CloseNotification for a notification that is already gone.
        m_entries.remove(activityId);
        emit closedByUser(activityId);
        return;
    }
    // Gone for another reason (the server expired or dropped it): sent anew at the next change.
    entry.serverId = 0;
    entry.shown.reset();
}

} // namespace amarel
