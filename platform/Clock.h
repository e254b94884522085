// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

namespace amarel {

using Milliseconds = std::chrono::milliseconds;

// A timer created by a Clock. Restarting replaces the pending expiry; destroying it
// cancels it. Fires on the thread that runs the clock's event loop (the main thread).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(Milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setCallback(std::function<void()> callback) { m_callback = std::move(callback); }

protected:
    void fire() {
        if (m_callback)
            m_callback();
    }
    bool m_singleShot = false;

private:
    std::function<void()> m_callback;
};

// The one source of "now" and of timers, so that time-driven behaviour runs on a virtual
// clock in tests. now() is safe to call from any thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // UTC
    virtual std::unique_ptr<Timer> createTimer() = 0;

    // Runs `callback` once after `delay` unless `context` is destroyed first.
    void singleShot(Milliseconds delay, QObject* context, std::function<void()> callback);

    // The real clock: wall time and QTimer.
    static Clock& system();
};

} // namespace amarel
