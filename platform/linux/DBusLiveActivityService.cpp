// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/DBusLiveActivityService.h"

#include "shared/ActivityHostInterface.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace amarel {
namespace {

// Keeps a local mirror of the live-activity host's switch and of each activity's state, fed by
// asynchronous replies and by the host's StateChanged and ActivitiesEnabledChanged signals. Every
// outgoing call, signal and own end() draws a fresh value of m_serial. A reply is dropped when a
// newer serial was already recorded for the same item, so a late reply cannot overwrite fresher
// news. The service watcher resets the switch when the host leaves the bus, and re-probes and
// re-lists when it comes back.
Q_LOGGING_CATEGORY(lcLive, "amarel.device")

using ContentState = AmarelActivityAttributes::ContentState;
using ActivityState = LiveActivityService::ActivityState;

// An unrecognised name gives nothing, and the callers then skip that entry or signal.
std::optional<ActivityState> stateFromName(const QString& name) {
    if (name == activityhost::stateActive)
        return ActivityState::Active;
    if (name == activityhost::stateEnded)
        return ActivityState::Ended;
    if (name == activityhost::stateDismissed)
        return ActivityState::Dismissed;
    return std::nullopt;
}

} // namespace

// Uses the session bus, the constructor's default.
std::unique_ptr<LiveActivityService> LiveActivityService::createDefault() {
    return std::make_unique<DBusLiveActivityService>();
}

DBusLiveActivityService::DBusLiveActivityService(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_watcher(activityhost::serviceName, m_connection, QDBusServiceWatcher::WatchForOwnerChange) {
    // Needed so that qdbus_cast in list() can demarshal the host's array of dictionaries.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // Matched by the host's well-known name, path and interface; the SLOT signature strings must
    // match the slot parameters for the match to be made.
    m_connection.connect(activityhost::serviceName, activityhost::objectPath,
                         activityhost::interfaceName, QStringLiteral("StateChanged"), this,
                         SLOT(onStateChanged(QString, QString)));
    m_connection.connect(activityhost::serviceName, activityhost::objectPath,
                         activityhost::interfaceName, QStringLiteral("ActivitiesEnabledChanged"),
                         this, SLOT(onActivitiesEnabledChanged(bool)));
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The host left, so the switch goes back to unknown (activitiesEnabled() then
                // reports true); the fresh serial makes any probe reply still in flight lose to
                // this reset.
                if (newOwner.isEmpty()) {
                    m_enabled.reset();
                    m_enabledSerial = ++m_serial;
                    return;
                }
                // A (re)started host: learn its switch and what it kept.
                probe();
                // An empty callback: the listing only refreshes m_states, and the reply handler
                // checks the callback before calling it.
                list({});
            });
    // Until this first probe is answered, m_enabled stays empty.
    probe();
}

// An id never seen, or one pruned by list(), counts as Dismissed.
LiveActivityService::ActivityState DBusLiveActivityService::state(const QString& id) const {
    const auto it = m_states.constFind(id);
    return it == m_states.cend() ? ActivityState::Dismissed : it->state;
}

void DBusLiveActivityService::request(const AmarelActivityAttributes& attributes,
                                      const ContentState& content, RequestAnswer answer) {
    call(QStringLiteral("Request"),
         {QString::fromUtf8(attributes.encode()), QString::fromUtf8(content.encode())},
         [this, answer = std::move(answer)](const QDBusMessage& reply, quint64 sent) {
             // A disabled error also turns the mirrored switch off, unless a signal newer than
             // this call already set it; every failure gives the caller no id and the host's error
             // text.
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 if (reply.errorName() == activityhost::errorDisabled)
                     enabledFromReply(false, sent);
                 answer(std::nullopt, reply.errorMessage());
                 return;
             }
             // A reply without arguments gives an empty id, which is still recorded and passed on.
             const QString id = reply.arguments().value(0).toString();
             learnFromReply(id, ActivityState::Active, sent);
             answer(id, QString());
         });
}

void DBusLiveActivityService::update(const QString& id, const ContentState& content) {
    call(QStringLiteral("Update"), {id, QString::fromUtf8(content.encode())},
         [this, id](const QDBusMessage& reply, quint64 sent) {
             // The host no longer knows the id, so it is marked Dismissed unless something newer
             // was learnt; other errors are only logged.
             if (reply.errorName() == activityhost::errorUnknownActivity)
                 learnFromReply(id, ActivityState::Dismissed, sent);
             else if (reply.type() == QDBusMessage::ErrorMessage)
                 qCDebug(lcLive) << "activity update failed:" << reply.errorMessage();
         });
}

void DBusLiveActivityService::end(const QString& id) {
    // Marked before the call is sent, with its own serial, so the state is final at once and no
    // reply to an earlier call can revive it.
    learnNow(id, ActivityState::Dismissed);
    call(QStringLiteral("End"), {id, true}, [](const QDBusMessage& reply, quint64) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCDebug(lcLive) << "ending an activity failed:" << reply.errorMessage();
    });
}

// A failed call answers with an empty list and leaves m_states untouched; a successful one both
// answers and prunes.
void DBusLiveActivityService::list(std::function<void(QList<Activity>)> answer) {
    call(QStringLiteral("List"), {},
         [this, answer = std::move(answer)](const QDBusMessage& reply, quint64 sent) {
             QList<Activity> activities;
             if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                 const auto entries = qdbus_cast<QList<QVariantMap>>(
                     reply.arguments().constFirst().value<QDBusArgument>());
                 for (const QVariantMap& entry : entries) {
                     const QString id = entry.value(QStringLiteral("id")).toString();
                     const auto attributes = AmarelActivityAttributes::decode(
                         entry.value(QStringLiteral("attributes")).toString().toUtf8());
                     const auto content = ContentState::decode(
                         entry.value(QStringLiteral("content")).toString().toUtf8());
                     const auto state =
                         stateFromName(entry.value(QStringLiteral("state")).toString());
                     // Entries without an id or with an unknown state are left out, so the pruning
                     // below may erase them.
                     if (id.isEmpty() || !state)
                         continue;
                     learnFromReply(id, *state, sent);
                     // An entry whose record does not decode is still ended by endAll().
                     activities.append({id, attributes.value_or(AmarelActivityAttributes{}),
                                        content.value_or(ContentState{}), *state});
                 }
                 // What the host no longer lists is gone, unless learnt after the call.
                 for (auto it = m_states.begin(); it != m_states.end();) {
                     const bool listed =
                         std::any_of(activities.cbegin(), activities.cend(),
                                     [&](const Activity& a) { return a.id == it.key(); });
                     // Kept when listed, or when its serial is newer than this call. Example: List
                     // is sent at serial 7; an unlisted id learnt by a signal at 9 stays, but one
                     // learnt at 5, or from a reply (serial 0), is erased.
                     it = listed || it->serial > sent ? std::next(it) : m_states.erase(it);
                 }
             } else {
                 qCDebug(lcLive) << "listing activities failed:" << reply.errorMessage();
             }
             if (answer)
                 answer(activities);
         });
}

// learnNow() stamps the signal with a new serial, so it outranks replies to any call sent before
// it.
void DBusLiveActivityService::onStateChanged(const QString& id, const QString& state) {
    if (const auto parsed = stateFromName(state))
        learnNow(id, *parsed);
}

// The bumped serial stops a probe or Request reply sent before this signal from undoing it.
void DBusLiveActivityService::onActivitiesEnabledChanged(bool enabled) {
    m_enabled = enabled;
    m_enabledSerial = ++m_serial;
}

// The serial is drawn when the handler is connected, right after the message is queued, which
// orders this call against later signals and end() calls.
void DBusLiveActivityService::call(const QString& method, const QVariantList& arguments,
                                   std::function<void(const QDBusMessage&, quint64)> done) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        activityhost::serviceName, activityhost::objectPath, activityhost::interfaceName, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, sent = ++m_serial, done = std::move(done)] {
                // deleteLater keeps the watcher alive while done still reads its reply.
                watcher->deleteLater();
                done(watcher->reply(), sent);
            });
}

// Reads the ActivitiesEnabled property through org.freedesktop.DBus.Properties; the value comes
// wrapped in a QDBusVariant.
void DBusLiveActivityService::probe() {
    QDBusMessage message = QDBusMessage::createMethodCall(
        activityhost::serviceName, activityhost::objectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message.setArguments(
        {QString(activityhost::interfaceName), QStringLiteral("ActivitiesEnabled")});
    // Drawn before sending, so a switch change signalled afterwards outranks this reply.
    const quint64 sent = ++m_serial;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sent] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            enabledFromReply(
                reply.arguments().constFirst().value<QDBusVariant>().variant().toBool(), sent);
        else
            qCDebug(lcLive) << "live-activity host not answering:" << reply.errorMessage();
    });
}

void DBusLiveActivityService::learnFromReply(const QString& id, ActivityState state,
                                             quint64 callSerial) {
    // Only a strictly newer serial blocks the reply; the entry is stored with serial 0, so any
    // later reply or signal may replace it.
    const auto it = m_states.constFind(id);
    if (it != m_states.cend() && it->serial > callSerial)
        return;
    m_states.insert(id, {state, 0});
}

void DBusLiveActivityService::learnNow(const QString& id, ActivityState state) {
    m_states.insert(id, {state, ++m_serial});
}

// Only signals and host loss set m_enabledSerial, never replies, so replies to different calls
// overwrite each other freely.
void DBusLiveActivityService::enabledFromReply(bool enabled, quint64 callSerial) {
    if (m_enabledSerial > callSerial)
        return;
    m_enabled = enabled;
}

} // namespace amarel
