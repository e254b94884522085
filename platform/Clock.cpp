// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"

#include <QTimer>

namespace amarel {
namespace {

class SystemTimer final : public Timer {
public:
    SystemTimer() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }
    void start(Milliseconds interval) override {
        m_timer.setSingleShot(m_singleShot);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<SystemTimer>(); }
};

} // namespace

namespace {
// Keeps a one-shot timer alive until it has fired or its context is gone; deleted later,
// never inside the timer's own callback.
class SingleShot final : public QObject {
public:
    std::unique_ptr<Timer> timer;
};
} // namespace

void Clock::singleShot(Milliseconds delay, QObject* context, std::function<void()> callback) {
    auto* shot = new SingleShot();
    shot->timer = createTimer();
    if (context) {
        QObject::connect(context, &QObject::destroyed, shot, [shot] {
            shot->timer->stop();
            shot->deleteLater();
        });
    }
    shot->timer->setSingleShot(true);
    shot->timer->setCallback([shot, callback = std::move(callback)] {
        shot->timer->stop();
        shot->deleteLater();
        callback();
    });
    shot->timer->start(delay);
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace amarel
