// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace amarel {

// Wakes the main thread from a real-time thread without a lock or an allocation: the
// real-time side only adds to a kernel counter (an eventfd), which the main loop watches;
// `onWake` then runs there. Wakes that come before the main loop answers are merged.
class MainThreadWaker final {
public:
    // On the main thread, with its event loop (a QCoreApplication); without one, wake()
    // does nothing.
    explicit MainThreadWaker(std::function<void()> onWake);
    ~MainThreadWaker();
    MainThreadWaker(const MainThreadWaker&) = delete;
    MainThreadWaker& operator=(const MainThreadWaker&) = delete;

    // Any thread.
    void wake();

private:
    void woken();

    std::function<void()> m_onWake;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::atomic<bool> m_pending{false};
};

} // namespace amarel
