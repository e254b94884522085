// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/LiveActivityService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>

namespace amarel {

// Client of the live-activity host (amarel-widget) on the session bus. It mirrors what the
// host reports (the user's switch, each activity's state) so that the controller can ask
// synchronously, as ActivityKit lets it. The first call starts the host if the bus knows
// how to; a host that cannot be reached shows up as failed requests.
class DBusLiveActivityService final : public QObject, public LiveActivityService {
    Q_OBJECT
public:
    explicit DBusLiveActivityService(QDBusConnection connection = QDBusConnection::sessionBus(),
                                     QObject* parent = nullptr);

    // False only after the host said the user switched activities off.
    bool activitiesEnabled() const override { return m_enabled.value_or(true); }
    ActivityState state(const QString& id) const override;
    void request(const AmarelActivityAttributes& attributes,
                 const AmarelActivityAttributes::ContentState& content,
                 RequestAnswer answer) override;
    void update(const QString& id, const AmarelActivityAttributes::ContentState& content) override;
    void end(const QString& id) override;
    void list(std::function<void(QList<Activity>)> answer) override;

private slots:
    void onStateChanged(const QString& id, const QString& state);
    void onActivitiesEnabledChanged(bool enabled);

private:
    struct Known {
        ActivityState state;
        quint64 serial; // when it was learnt from a signal or an own end(); 0 from a reply
    };

    // `done` gets the reply and the serial the call was sent at.
    void call(const QString& method, const QVariantList& arguments,
              std::function<void(const QDBusMessage& reply, quint64 sent)> done);
    void probe();
    // Replies and signals can be handed over out of order, so what a signal (or an own
    // end()) said wins over a reply to a call sent before it.
    void learnFromReply(const QString& id, ActivityState state, quint64 callSerial);
    void learnNow(const QString& id, ActivityState state);
    void enabledFromReply(bool enabled, quint64 callSerial);

    QDBusConnection m_connection;
    QDBusServiceWatcher m_watcher;
    quint64 m_serial = 0;          // counts calls, signals and own ends
    std::optional<bool> m_enabled; // none until the host has answered
    quint64 m_enabledSerial = 0;
    QHash<QString, Known> m_states;
};

} // namespace amarel
