#include "server/StoreWorker.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWorker)
Q_LOGGING_CATEGORY(lcWorker, "amarel.server.store", QtWarningMsg)

namespace amarel {

StoreWorker::StoreWorker(MessageStore& store)
    : m_store(store)
    , m_reachable(store.isReachable())
    , m_totalBytes(store.isOpen() ? store.totalBytes() : 0)
    , m_thread([this] { loop(); }) {}

StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_posting = false;
    }
    m_wake.notify_one();
    m_thread.join();
}

void StoreWorker::run(std::function<void(MessageStore&)> job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StoreWorker::post(const Poster& poster, std::function<void()> fn) {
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
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void StoreWorker::probe() {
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
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            if (m_stopping)
                return;
            continue;
        }
        std::function<void(MessageStore&)> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        if (!m_store.isReachable() && m_mayReconnect && m_store.isOpen()) {
            if (!m_store.reconnect())
                m_mayReconnect = false;
        }
        job(m_store);
        noteReachability();
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_mayReconnect = true;
            m_idle.notify_all();
        }
    }
}

void StoreWorker::noteReachability() {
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
