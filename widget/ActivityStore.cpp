// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/ActivityStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUuid>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcWidget, "amarel.widget")

std::optional<ActivityStore::State> stateFromName(const QString& name) {
    // Only "active" and "ended" are accepted; "dismissed" or anything else gives nothing, and load
    // then drops that entry.
    if (name == QLatin1String("active"))
        return ActivityStore::State::Active;
    if (name == QLatin1String("ended"))
        return ActivityStore::State::Ended;
    return std::nullopt;
}

} // namespace

ActivityStore::ActivityStore(QString dataDirectory, QObject* parent)
    : QObject(parent)
    , m_filePath(QDir(dataDirectory).filePath(QStringLiteral("activities.json"))) {
    load();
}

// Dismissed, and any value outside the enum, falls through to the "dismissed" return after the
// switch.
QString ActivityStore::stateName(State state) {
    switch (state) {
    case State::Active:
        return QStringLiteral("active");
    case State::Ended:
        return QStringLiteral("ended");
    case State::Dismissed:
        break;
    }
    return QStringLiteral("dismissed");
}

void ActivityStore::setActivitiesEnabled(bool enabled) {
    // Setting the same value writes nothing and emits nothing.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QStringList dismissed;
    // Switching off forgets every activity; the ids are kept first so that each one still gets a
    // Dismissed signal after the list is cleared. Switching on brings nothing back.
    if (!enabled) {
        for (const Activity& activity : std::as_const(m_activities))
            dismissed.append(activity.id);
        m_activities.clear();
    }
    // Saving comes before the signals, so the file already holds the new state when listeners run.
    save();
    for (const QString& id : std::as_const(dismissed))
        emit stateChanged(id, State::Dismissed);
    emit activitiesEnabledChanged(enabled);
}

std::optional<QString>
ActivityStore::request(const AmarelActivityAttributes& attributes,
                       const AmarelActivityAttributes::ContentState& content) {
    if (!m_enabled)
        return std::nullopt;
    // A fresh UUID without braces, 36 characters in the 8-4-4-4-12 form, so ids do not collide
    // across restarts.
    Activity activity{QUuid::createUuid().toString(QUuid::WithoutBraces), attributes, content,
                      State::Active};
    m_activities.append(activity);
    save();
    // A new activity is announced by activityAdded, not by stateChanged.
    emit activityAdded(activity.id);
    return activity.id;
}

ActivityStore::Result ActivityStore::update(const QString& id,
                                            const AmarelActivityAttributes::ContentState& content) {
    const qsizetype index = indexOf(id);
    // The unknown-id check comes before the state check: a dismissed, and so forgotten, id answers
    // UnknownActivity, and an ended one answers NotActive.
    if (index < 0)
        return Result::UnknownActivity;
    if (m_activities[index].state != State::Active)
        return Result::NotActive;
    // The content is replaced and announced even when it equals the old one.
    m_activities[index].content = content;
    save();
    emit contentChanged(id, content);
    return Result::Ok;
}

ActivityStore::Result ActivityStore::end(const QString& id, bool immediate) {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return Result::UnknownActivity;
    // An immediate end goes to dismiss, which removes the activity whatever its state, an ended
    // one included.
    if (immediate)
        return dismiss(id);
    // Ending an already ended activity again is Ok, with no write and no signal.
    if (m_activities[index].state == State::Ended)
        return Result::Ok;
    m_activities[index].state = State::Ended;
    save();
    emit stateChanged(id, State::Ended);
    return Result::Ok;
}

ActivityStore::Result ActivityStore::dismiss(const QString& id) {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return Result::UnknownActivity;
    // Removed outright: the Dismissed state is never stored, only announced.
    m_activities.removeAt(index);
    save();
    emit stateChanged(id, State::Dismissed);
    return Result::Ok;
}

std::optional<ActivityStore::Activity> ActivityStore::activity(const QString& id) const {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    // Returns a copy, so changes made by the caller do not reach the store.
    return m_activities[index];
}

qsizetype ActivityStore::indexOf(const QString& id) const {
    // A linear scan where the first match wins; load keeps ids unique, so there is only one to
    // find.
    for (qsizetype i = 0; i < m_activities.size(); ++i) {
        if (m_activities[i].id == id)
            return i;
    }
    return -1;
}

// A missing or unreadable file starts empty and enabled; entries that do not decode are
// dropped one by one rather than losing the whole file.
void ActivityStore::load() {
    QFile file(m_filePath);
    // A file that cannot be opened, including one that does not exist yet, leaves the defaults:
    // enabled and empty.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Text that is not a JSON object is logged and ignored, and the defaults stay.
    if (!doc.isObject()) {
        qCWarning(lcWidget) << "ignoring unreadable" << m_filePath;
        return;
    }
    const QJsonObject root = doc.object();
    // A missing or non-boolean flag keeps activities enabled.
    if (root.value(QLatin1String("activitiesEnabled")).isBool())
        m_enabled = root.value(QLatin1String("activitiesEnabled")).toBool();
    // A missing or non-array "activities" reads as an empty array, so nothing is loaded.
    const QJsonArray entries = root.value(QLatin1String("activities")).toArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        const QString id = object.value(QLatin1String("id")).toString();
        const auto attributes = AmarelActivityAttributes::fromJson(
            object.value(QLatin1String("attributes")).toObject());
        const auto content = AmarelActivityAttributes::ContentState::fromJson(
            object.value(QLatin1String("content")).toObject());
        const auto state = stateFromName(object.value(QLatin1String("state")).toString());
        // An entry with an empty id, attributes or content that do not decode, an unknown state,
        // or an id already loaded is skipped; of duplicate ids the first one wins.
        if (id.isEmpty() || !attributes || !content || !state || indexOf(id) >= 0)
            continue;
        m_activities.append({id, *attributes, *content, *state});
    }
    // While switched off, the activities found in the file are dropped in memory; the file itself
    // keeps them until the next save.
    if (!m_enabled)
        m_activities.clear();
}

void ActivityStore::save() {
    QJsonArray entries;
    for (const Activity& activity : std::as_const(m_activities)) {
        entries.append(QJsonObject{{"id", activity.id},
                                   {"attributes", activity.attributes.toJson()},
                                   {"content", activity.content.toJson()},
                                   {"state", stateName(activity.state)}});
    }
    const QJsonObject root{{"activitiesEnabled", m_enabled}, {"activities", entries}};

    // Creates the data directory when it is missing, since the file cannot be written without it.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces activities.json only on commit, so a
    // failed write leaves the old file whole.
    QSaveFile file(m_filePath);
    // The first step that fails stops the chain; the state in memory stays in use, and the flag
    // records the failure for lastWriteSucceeded.
    m_lastWriteOk = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(root).toJson()) >= 0 && file.commit();
    if (!m_lastWriteOk)
        qCWarning(lcWidget) << "could not write" << m_filePath;
}

} // namespace amarel
