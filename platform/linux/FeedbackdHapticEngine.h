// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/linux/RumbleHapticEngine.h"

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

namespace amarel {

// feedbackd (org.sigxcpu.Feedback on the session bus). Patterns and live touches go to its
// Haptic interface as rumble steps, Vibrate(app_id, a(du) magnitude/milliseconds); a new
// Vibrate replaces the one playing, which is why every change sends the whole remainder.
class FeedbackdHapticEngine final : public QObject, public RumbleHapticEngine {
    Q_OBJECT
public:
    struct Probe {
        bool answered = false;        // feedbackd runs (or was started by the bus)
        bool hapticInterface = false; // and found a vibration motor
    };
    // Asks the service what it offers; blocks at most `timeoutMs`.
    static Probe probe(const QDBusConnection& bus, int timeoutMs = 1500);

    FeedbackdHapticEngine(const QDBusConnection& bus, bool hapticInterface, QString appId,
                          Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~FeedbackdHapticEngine() override;

    bool supported() const override { return m_hapticInterface; }
    bool create() override { return m_bus.isConnected(); }
    bool start() override { return healthy(); }

protected:
    void output(const QList<RumbleStep>& steps) override;
    bool healthy() const override { return !m_failed && m_bus.isConnected(); }

private:
    void serviceOwnerChanged(const QString& newOwner);

    QDBusConnection m_bus;
    bool m_hapticInterface;
    QString m_appId;
    bool m_failed = false;
    QDBusServiceWatcher* m_watcher = nullptr;
};

// The fallback feedback as feedbackd events: a message-style event for success, a
// button-style event for a medium impact.
class FeedbackdFeedbackGenerators final : public QObject, public FeedbackGenerators {
    Q_OBJECT
public:
    static constexpr const char* successEvent = "message-new-instant";
    static constexpr const char* impactEvent = "button-pressed";

    FeedbackdFeedbackGenerators(const QDBusConnection& bus, QString appId,
                                QObject* parent = nullptr);
    void notificationSuccess() override;
    void impactMedium() override;

private:
    void trigger(const QString& event);
    QDBusConnection m_bus;
    QString m_appId;
};

} // namespace amarel
