// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/ActivityStore.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QVariantMap>

namespace amarel {

// The host's face on the session bus (names and signatures in shared/ActivityHostInterface.h):
// what the platform's live activity service offers the program.
class ActivityBus final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.amarel.Widget.Activities")
    Q_PROPERTY(bool ActivitiesEnabled READ activitiesEnabled WRITE setActivitiesEnabled)

public:
    explicit ActivityBus(ActivityStore& store, QObject* parent = nullptr);

    // Exports the object and claims the host's bus name; false with the reason when the
    // bus is unreachable or another host holds the name.
    bool publish(QDBusConnection connection, QString* error = nullptr);

    bool activitiesEnabled() const;
    void setActivitiesEnabled(bool enabled);

public slots:
    Q_SCRIPTABLE QString Request(const QString& attributes, const QString& content);
    Q_SCRIPTABLE void Update(const QString& id, const QString& content);
    Q_SCRIPTABLE void End(const QString& id, bool immediate);
    Q_SCRIPTABLE void Dismiss(const QString& id);
    Q_SCRIPTABLE QList<QVariantMap> List();

signals:
    Q_SCRIPTABLE void StateChanged(const QString& id, const QString& state);
    Q_SCRIPTABLE void ContentChanged(const QString& id, const QString& content);
    Q_SCRIPTABLE void ActivitiesEnabledChanged(bool enabled);
    // The bus address of the program that last requested or updated an activity: its
    // buttons go to that instance (each profile's instance has a bus name of its own).
    void programSeen(const QString& address);

private:
    void replyError(ActivityStore::Result result, const QString& id);

    ActivityStore& m_store;
};

} // namespace amarel
