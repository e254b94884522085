// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/FreedesktopNotifications.h"

#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <algorithm>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcNotifications, "amarel.notifications")

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

// Longest single wait: a wall-clock jump or a suspend (during which the monotonic timer
// stands still) delays a reminder by at most this much; it also keeps far-away reminders
// (a profile valid for a year) inside QTimer's range.
constexpr qint64 maxWaitMs = 5 * 60 * 1000;

} // namespace

// On Linux the default notifications go through the freedesktop server on the session bus.
std::unique_ptr<Notifications> Notifications::createDefault(Clock& clock) {
    return std::make_unique<FreedesktopNotifications>(clock);
}

FreedesktopNotifications::FreedesktopNotifications(Clock& clock, QDBusConnection connection,
                                                   QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_connection(std::move(connection))
    , m_watcher(notificationsService, m_connection, QDBusServiceWatcher::WatchForOwnerChange)
    , m_timer(clock.createTimer()) {
    // Single-shot, because arm starts it again after every firing for the next due reminder.
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { firePending(); });
    // A closed notification's id must leave m_shown, or a later post under that identifier would
    // pass a stale id as replaces_id.
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
    // Ids belong to one server instance; a restarted server hands them out afresh.
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { m_shown.clear(); });
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

// GetServerInformation serves only as a reachability check. The reply's content is ignored, and
// any error means not granted.
void FreedesktopNotifications::requestAuthorization(std::function<void(bool granted)> answer) {
    const QDBusMessage message = QDBusMessage::createMethodCall(
        notificationsService, notificationsPath, notificationsInterface,
        QStringLiteral("GetServerInformation"));
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answer = std::move(answer)] {
            watcher->deleteLater();
            const bool granted = !watcher->isError();
            if (!granted)
                qCInfo(lcNotifications) << "no notification server:" << watcher->error().message();
            // An empty callback is allowed; the check then only logs.
            if (answer)
                answer(granted);
        });
}

void FreedesktopNotifications::post(const QString& identifier, const QString& title,
                                    const QString& body) {
    // Sent at once, without going through the pending list or the timer.
    send(identifier, {title, body});
}

void FreedesktopNotifications::schedule(const QString& identifier, const QString& title,
                                        const QString& body, const QDateTime& when) {
    // A new schedule under the same identifier replaces the waiting one. Entries with an empty
    // identifier never replace each other.
    if (!identifier.isEmpty())
        m_pending.removeIf([&](const Pending& p) { return p.identifier == identifier; });
    m_pending.append({identifier, {title, body}, when});
    // Shows it at once if it is already due, and re-arms the timer for the soonest remaining
    // entry.
    firePending();
}

void FreedesktopNotifications::cancel(const QString& identifier) {
    // The timer is re-armed only when something was removed. A notification that was already shown
    // is not withdrawn.
    if (!identifier.isEmpty() &&
        m_pending.removeIf([&](const Pending& p) { return p.identifier == identifier; }) > 0)
        arm();
}

QStringList FreedesktopNotifications::pendingIdentifiers() const {
    QStringList out;
    for (const Pending& pending : m_pending) {
        if (!pending.identifier.isEmpty())
            out.append(pending.identifier);
    }
    return out;
}

// m_shown maps identifier to id, so this scans every entry by value and drops each identifier that
// holds the closed id.
void FreedesktopNotifications::onNotificationClosed(uint id, uint) {
    for (auto it = m_shown.begin(); it != m_shown.end();)
        it = it.value() == id ? m_shown.erase(it) : std::next(it);
}

void FreedesktopNotifications::send(const QString& identifier, const Content& content) {
    // A second post under the same identifier waits for the first one's id, or it would
    // stack instead of replacing.
    if (!identifier.isEmpty() && m_inFlight.contains(identifier)) {
        m_waiting.insert(identifier, content);
        return;
    }
    // Zero means replace nothing, which is the case for an empty identifier or one never shown.
    const uint replaces = identifier.isEmpty() ? 0 : m_shown.value(identifier, 0);
    QDBusMessage message = QDBusMessage::createMethodCall(
        notificationsService, notificationsPath, notificationsInterface, QStringLiteral("Notify"));
    // The arguments are the app name, replaces_id, an empty icon, the summary, the body, no
    // actions, no hints and -1 for the server's default expiry.
    message.setArguments({QStringLiteral("Amarel"), replaces, QString(), content.title,
                          content.body, QStringList(), QVariantMap(), -1});
    if (!identifier.isEmpty())
        m_inFlight.insert(identifier);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, identifier] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // A failed Notify leaves any earlier id for this identifier in place.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            if (!identifier.isEmpty())
                m_shown.insert(identifier, reply.arguments().constFirst().toUInt());
        } else {
            qCInfo(lcNotifications) << "notification not shown:" << reply.errorMessage();
        }
        if (identifier.isEmpty())
            return;
        // Cleared before the waiting post is resent, so that send does not park it again.
        m_inFlight.remove(identifier);
        if (m_waiting.contains(identifier))
            send(identifier, m_waiting.take(identifier));
    });
}

// Due entries leave m_pending before any is sent. They are sent oldest first, and stable_sort
// keeps the order of scheduling among equal times.
void FreedesktopNotifications::firePending() {
    const QDateTime now = m_clock.now();
    QList<Pending> due;
    for (const Pending& pending : std::as_const(m_pending)) {
        if (pending.when <= now)
            due.append(pending);
    }
    m_pending.removeIf([&](const Pending& p) { return p.when <= now; });
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.when < b.when; });
    for (const Pending& pending : std::as_const(due))
        send(pending.identifier, pending.content);
    // Arms the timer for what remains, or stops it when nothing is left.
    arm();
}

void FreedesktopNotifications::arm() {
    if (m_pending.isEmpty()) {
        m_timer->stop();
        return;
    }
    const auto next =
        std::min_element(m_pending.cbegin(), m_pending.cend(),
                         [](const Pending& a, const Pending& b) { return a.when < b.when; });
    // Example: a reminder 20 minutes away waits 300000 ms. The firing finds nothing due and arms
    // again with the remaining time. A time already past clamps to 0.
    const qint64 wait = std::clamp<qint64>(m_clock.now().msecsTo(next->when), 0, maxWaitMs);
    m_timer->start(Milliseconds(wait));
}

} // namespace amarel
