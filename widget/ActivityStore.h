// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/AmarelActivityAttributes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace amarel {

// The host's live activities and the user's "activities enabled" switch, kept in
// "activities.json" in the host's data directory so that they outlive a restart of the
// program and of the host until ended. A dismissed activity is forgotten.
class ActivityStore final : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Ended, Dismissed };
    Q_ENUM(State)
    enum class Result { Ok, Disabled, UnknownActivity, NotActive };

    struct Activity {
        QString id;
        AmarelActivityAttributes attributes;
        AmarelActivityAttributes::ContentState content;
        State state = State::Active;
    };

    explicit ActivityStore(QString dataDirectory, QObject* parent = nullptr);

    bool activitiesEnabled() const { return m_enabled; }
    // Switching off dismisses every activity.
    void setActivitiesEnabled(bool enabled);

    // The new activity's id, or nothing while activities are switched off.
    std::optional<QString> request(const AmarelActivityAttributes& attributes,
                                   const AmarelActivityAttributes::ContentState& content);
    Result update(const QString& id, const AmarelActivityAttributes::ContentState& content);
    // Immediate: dismissed and forgotten at once; otherwise it stays, ended, until dismissed.
    Result end(const QString& id, bool immediate);
    Result dismiss(const QString& id);

    QList<Activity> activities() const { return m_activities; }
    std::optional<Activity> activity(const QString& id) const;

    QString filePath() const { return m_filePath; }
    // False when the last write failed; the state in memory is still served.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }

    static QString stateName(State state);

signals:
    void activityAdded(const QString& id);
    // On every update, also one that repeats the content.
    void contentChanged(const QString& id, const AmarelActivityAttributes::ContentState& content);
    void stateChanged(const QString& id, amarel::ActivityStore::State state);
    void activitiesEnabledChanged(bool enabled);

private:
    qsizetype indexOf(const QString& id) const;
    void load();
    void save();

    QString m_filePath;
    bool m_enabled = true;
    QList<Activity> m_activities;
    bool m_lastWriteOk = true;
};

} // namespace amarel
