// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MainThreadWaker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWaker, "amarel.platform.waker")

namespace amarel {

MainThreadWaker::MainThreadWaker(std::function<void()> onWake)
    : m_onWake(std::move(onWake)) {
    if (!QCoreApplication::instance())
        return;
    m_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcWaker) << "no eventfd; the main thread is not woken";
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { woken(); });
}

MainThreadWaker::~MainThreadWaker() {
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void MainThreadWaker::wake() {
    // One write until the main thread has answered: the kernel call is the only cost.
    if (m_fd < 0 || m_pending.exchange(true, std::memory_order_acq_rel))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void MainThreadWaker::woken() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_fd, &count, sizeof count);
    // Cleared before the work: a wake during it is answered by the next round.
    m_pending.store(false, std::memory_order_release);
    if (m_onWake)
        m_onWake();
}

} // namespace amarel
