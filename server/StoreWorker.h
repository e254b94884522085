// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/MessageStore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace amarel {

// Runs the store's calls on one thread of its own, in the order they were made, so that a slow
// or unreachable database never holds up the event loop. Results come back through a poster,
// which runs a function on the caller's loop (with Qt: a queued invocation on a context
// object); results posted through one poster arrive in the order the calls were made.
class StoreWorker {
public:
    using Poster = std::function<void(std::function<void()>)>;

    explicit StoreWorker(MessageStore& store);
    // Runs what is still queued, then stops the thread; nothing is posted any more.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // Runs `job` on the store's thread.
    void run(std::function<void(MessageStore&)> job);
    // Runs `job` on the store's thread, then `done` with its result through `poster`.
    template <class Job, class Done> void call(const Poster& poster, Job job, Done done) {
        run([this, poster, job = std::move(job), done = std::move(done)](MessageStore& store) {
            auto result = job(store);
            post(poster, [done = std::move(done), result = std::move(result)] { done(result); });
        });
    }
    // Posters are not called any more, e.g. because the loop they post to is going away.
    void stopPosting();
    // Waits until every call made so far has run.
    void waitIdle();

    // As of the last call: whether the database answered, and the bytes kept.
    bool isReachable() const { return m_reachable.load(); }
    qint64 totalBytes() const { return m_totalBytes.load(); }
    // Asks the database whether it answers (again), unless such a question is still queued.
    void probe();
    // Told through `poster` of each room another relay was asked to serve (shared stores). Each
    // of the relay's loops adds its own; a loop ignores rooms it does not serve.
    void addWantedHandler(Poster poster, std::function<void(const QString& room)> handler);

private:
    void post(const Poster& poster, std::function<void()> fn);
    void loop();
    void noteReachability();
    void waitForWork(std::unique_lock<std::mutex>& lock);
    void deliverWanted();
    void wake();

    MessageStore& m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void(MessageStore&)>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_posting = true;
    std::atomic<bool> m_reachable{true};
    std::atomic<qint64> m_totalBytes{0};
    std::atomic<bool> m_probeQueued{false};
    // Once a reconnection failed, the calls already queued fail at once; the next call made
    // after the queue ran dry tries again. This bounds the waiting without a timer.
    bool m_mayReconnect = true;
    struct WantedHandler {
        Poster poster;
        std::function<void(const QString&)> handler;
    };
    std::vector<WantedHandler> m_wanted;
    // Wakes the thread while it also watches the database's notifications.
    int m_eventFd = -1;
    std::thread m_thread;
};

} // namespace amarel
