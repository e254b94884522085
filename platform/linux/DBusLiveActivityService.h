#pragma once

#include "device/LiveActivityService.h"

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
    void call(const QString& method, const QVariantList& arguments,
              std::function<void(const QDBusMessage& reply)> done);
    void probe();
    void setState(const QString& id, ActivityState state);

    QDBusConnection m_connection;
    QDBusServiceWatcher m_watcher;
    std::optional<bool> m_enabled; // none until the host has answered
    QHash<QString, ActivityState> m_states;
};

} // namespace amarel
