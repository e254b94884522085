// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/StoreWorker.h"

#include <QLoggingCategory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Debug and info messages of this category are off unless enabled; warnings, such as the
// reachability changes below, are shown.
Q_DECLARE_LOGGING_CATEGORY(lcWorker)
Q_LOGGING_CATEGORY(lcWorker, "amarel.server.store", QtWarningMsg)

namespace amarel {

// m_thread is declared last, so it starts only after the queue, the seeded reachability and byte
// count, and the eventfd exist. If eventfd() fails, m_eventFd is -1 and the thread waits on the
// condition variable alone.
StoreWorker::StoreWorker(MessageStore& store)
    : m_store(store)
    , m_reachable(store.isReachable())
    , m_totalBytes(store.isOpen() ? store.totalBytes() : 0)
    , m_eventFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_thread([this] { loop(); }) {}

// The loop returns only once the queue is empty, so queued jobs still run, but with m_posting
// cleared their results are dropped. The eventfd is closed after the join because the thread may
// be polling it.
StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_posting = false;
    }
    wake();
    m_thread.join();
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

// Both signals are needed: the thread waits either on the condition variable or, while it watches
// the store's socket, in poll() on the eventfd. The write adds 1 to the eventfd counter and, being
// non-blocking, never stalls the caller.
void StoreWorker::wake() {
    m_wake.notify_one();
    if (m_eventFd >= 0) {
        const quint64 one = 1;
        (void)!::write(m_eventFd, &one, sizeof one);
    }
}

void StoreWorker::addWantedHandler(Poster poster,
                                   std::function<void(const QString& room)> handler) {
    {
        std::lock_guard lock(m_mutex);
        m_wanted.push_back({std::move(poster), std::move(handler)});
    }
    wake();
}

void StoreWorker::waitForWork(std::unique_lock<std::mutex>& lock) {
    // The store's socket is watched only when a wanted handler exists and the eventfd works;
    // otherwise a plain condition wait suffices.
    const int socket = !m_wanted.empty() && m_eventFd >= 0 ? m_store.wantedSocket() : -1;
    if (socket < 0) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        return;
    }
    // The lock is dropped for the untimed poll so run() and wake() can proceed; only the eventfd
    // or the store's socket ends the wait.
    lock.unlock();
    pollfd fds[2] = {{m_eventFd, POLLIN, 0}, {socket, POLLIN, 0}};
    // Reading resets the eventfd counter to zero, so the next poll blocks again instead of
    // returning at once.
    if (::poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN)) {
        quint64 count = 0;
        (void)!::read(m_eventFd, &count, sizeof count);
    }
    deliverWanted();
    // A connection that dropped while idle shows up here first.
    noteReachability();
    lock.lock();
}

// Called without the lock held, on the store's thread.
void StoreWorker::deliverWanted() {
    // The handlers are copied under the lock so that new ones can be added while the store is
    // queried unlocked.
    std::vector<WantedHandler> wanted;
    {
        std::lock_guard lock(m_mutex);
        wanted = m_wanted;
    }
    if (wanted.empty())
        return;
    const QStringList rooms = m_store.wantedRooms();
    if (rooms.isEmpty())
        return;
    for (const WantedHandler& each : wanted) {
        post(each.poster, [handler = each.handler, rooms] {
            for (const QString& room : rooms)
                handler(room);
        });
    }
}

void StoreWorker::run(std::function<void(MessageStore&)> job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    wake();
}

void StoreWorker::post(const Poster& poster, std::function<void()> fn) {
    // Holding the mutex means that once stopPosting() or the destructor has cleared m_posting, no
    // poster runs any more; a null poster is skipped.
    std::lock_guard lock(m_mutex);
    if (m_posting && poster)
        poster(std::move(fn));
}

void StoreWorker::stopPosting() {
    std::lock_guard lock(m_mutex);
    m_posting = false;
}

void StoreWorker::waitIdle() {
    std::unique_lock lock(m_mutex);
    // m_busy counts the job already popped and running, so the wait also covers it, not just the
    // queued ones.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void StoreWorker::probe() {
    // The flag is cleared inside the job, before check(), so a probe asked for during the check
    // queues another one.
    if (m_probeQueued.exchange(true))
        return;
    run([this](MessageStore& store) {
        m_probeQueued = false;
        store.check();
    });
}

void StoreWorker::loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            if (m_stopping)
                return;
            waitForWork(lock);
            continue;
        }
        std::function<void(MessageStore&)> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        // A failed reconnect clears m_mayReconnect, so the rest of the queued jobs run at once
        // against the unreachable store; it is set again when the queue runs dry.
        if (!m_store.isReachable() && m_mayReconnect && m_store.isOpen()) {
            if (!m_store.reconnect())
                m_mayReconnect = false;
        }
        job(m_store);
        noteReachability();
        deliverWanted();
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_mayReconnect = true;
            m_idle.notify_all();
        }
    }
}

void StoreWorker::noteReachability() {
    // While unreachable, the last known byte count is kept.
    const bool reachable = m_store.isReachable();
    if (reachable)
        m_totalBytes = m_store.totalBytes();
    // Once per outage, not once per failed call.
    if (m_reachable.exchange(reachable) != reachable) {
        if (reachable)
            qCWarning(lcWorker) << "the store answers again";
        else
            qCWarning(lcWorker) << "the store cannot be reached: live messages are still "
                                   "forwarded, nothing new is kept";
    }
}

} // namespace amarel
