// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/ActivityBus.h"

#include "shared/ActivityHostInterface.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>

namespace amarel {

using ContentState = AmarelActivityAttributes::ContentState;

ActivityBus::ActivityBus(ActivityStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    // Registers the list-of-maps type so that List's result can be marshalled onto the bus.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // Store changes go out as bus signals: the state as its name, such as "ended", and the content
    // as its encoded UTF-8 text.
    connect(&m_store, &ActivityStore::stateChanged, this,
            [this](const QString& id, ActivityStore::State state) {
                emit StateChanged(id, ActivityStore::stateName(state));
            });
    connect(&m_store, &ActivityStore::contentChanged, this,
            [this](const QString& id, const ContentState& content) {
                emit ContentChanged(id, QString::fromUtf8(content.encode()));
            });
    // The enabled switch's change goes straight out as the bus signal, carrying the same bool.
    connect(&m_store, &ActivityStore::activitiesEnabledChanged, this,
            &ActivityBus::ActivitiesEnabledChanged);
}

bool ActivityBus::publish(QDBusConnection connection, QString* error) {
    // fail stores the reason only when the caller gave a place for it, and always returns false,
    // so each check can return it directly.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!connection.isConnected())
        return fail(QStringLiteral("no session bus: %1").arg(connection.lastError().message()));
    // Exports the scriptable slots and signals and every property, so ActivitiesEnabled can be
    // read and set over the bus.
    if (!connection.registerObject(activityhost::objectPath, this,
                                   QDBusConnection::ExportScriptableContents |
                                       QDBusConnection::ExportAllProperties))
        return fail(QStringLiteral("the object path %1 is taken").arg(activityhost::objectPath));
    // The object is registered before the name is claimed; when the name is taken the object is
    // unregistered again, so a failed publish leaves nothing exported here.
    if (!connection.registerService(activityhost::serviceName)) {
        connection.unregisterObject(activityhost::objectPath);
        return fail(
            QStringLiteral("another live-activity host holds %1").arg(activityhost::serviceName));
    }
    return true;
}

bool ActivityBus::activitiesEnabled() const {
    return m_store.activitiesEnabled();
}

void ActivityBus::setActivitiesEnabled(bool enabled) {
    m_store.setActivitiesEnabled(enabled);
}

QString ActivityBus::Request(const QString& attributes, const QString& content) {
    // A direct C++ call has no bus message, so programSeen fires only for bus callers, carrying
    // the sender's bus name.
    if (calledFromDBus())
        emit programSeen(message().service());
    const auto decodedAttributes = AmarelActivityAttributes::decode(attributes.toUtf8());
    const auto decodedContent = ContentState::decode(content.toUtf8());
    // Both records must decode; otherwise the caller gets the invalid-record error, and the empty
    // return value is not sent as the reply.
    if (!decodedAttributes || !decodedContent) {
        sendErrorReply(activityhost::errorInvalidRecord,
                       QStringLiteral("the activity record does not decode"));
        return {};
    }
    const auto id = m_store.request(*decodedAttributes, *decodedContent);
    // The store gives no id only while activities are switched off.
    if (!id) {
        sendErrorReply(activityhost::errorDisabled,
                       QStringLiteral("live activities are switched off"));
        return {};
    }
    return *id;
}

void ActivityBus::Update(const QString& id, const QString& content) {
    if (calledFromDBus())
        emit programSeen(message().service());
    const auto decoded = ContentState::decode(content.toUtf8());
    if (!decoded) {
        sendErrorReply(activityhost::errorInvalidRecord,
                       QStringLiteral("the content state does not decode"));
        return;
    }
    // The store's result becomes the matching bus error; Ok leaves the normal empty reply.
    replyError(m_store.update(id, *decoded), id);
}

// End and Dismiss do not emit programSeen, so only Request and Update choose which instance the
// buttons go to.
void ActivityBus::End(const QString& id, bool immediate) {
    replyError(m_store.end(id, immediate), id);
}

void ActivityBus::Dismiss(const QString& id) {
    replyError(m_store.dismiss(id), id);
}

QList<QVariantMap> ActivityBus::List() {
    // Dismissed activities are removed from the store, so the list holds only active and ended
    // ones, each as id, encoded attributes, encoded content and state name.
    QList<QVariantMap> out;
    for (const ActivityStore::Activity& activity : m_store.activities()) {
        out.append({{QStringLiteral("id"), activity.id},
                    {QStringLiteral("attributes"), QString::fromUtf8(activity.attributes.encode())},
                    {QStringLiteral("content"), QString::fromUtf8(activity.content.encode())},
                    {QStringLiteral("state"), ActivityStore::stateName(activity.state)}});
    }
    return out;
}

// Every Result but Ok turns into its own named bus error with a readable message.
void ActivityBus::replyError(ActivityStore::Result result, const QString& id) {
    switch (result) {
    case ActivityStore::Result::Ok:
        return;
    case ActivityStore::Result::Disabled:
        sendErrorReply(activityhost::errorDisabled,
                       QStringLiteral("live activities are switched off"));
        return;
    case ActivityStore::Result::UnknownActivity:
        // The message names the id, for example "no activity abc".
        sendErrorReply(activityhost::errorUnknownActivity,
                       QStringLiteral("no activity %1").arg(id));
        return;
    case ActivityStore::Result::NotActive:
        sendErrorReply(activityhost::errorNotActive,
                       QStringLiteral("the activity %1 has ended").arg(id));
        return;
    }
}

} // namespace amarel
