// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/AsioClock.h"
#include "server/RelayServer.h"
#include "server/ServerOptions.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace amarel {

// amarel-relay's event loops on one store: one per core (a single one with TLS), each a
// RelayServer on its own thread, all listening on one port. The first runs on the thread that
// calls run().
class RelayLoops {
public:
    RelayLoops(MessageStore& store, const ServerOptions& options,
               std::shared_ptr<boost::asio::ssl::context> tls);
    // Lets the other loops end and waits for them; what closing sessions still owe reaches the
    // store before it returns.
    ~RelayLoops();

    // Starts listening on every loop, the others on their own threads; false with what was
    // wrong in `error` when one of them cannot.
    bool listen(QString* error);
    int count() const { return int(m_loops.size()); }
    RelayServer& first() { return *m_loops.front()->server; }
    boost::asio::io_context& firstIo() { return m_loops.front()->io; }
    // Once every loop has stopped, run() returns.
    void whenAllStopped(std::function<void()> fn) { m_allStopped = std::move(fn); }
    // From the first loop's thread: every loop stops its server.
    void stopAll();
    // Runs the first loop until it is stopped; the other loops start running too. After a
    // failed listen() it only lets the others end.
    void run(bool listening);

private:
    struct Loop {
        boost::asio::io_context io{1};
        AsioClock clock{io};
        std::unique_ptr<RelayServer> server;
        std::thread thread;
    };

    void onStopped();

    const ServerOptions& m_options;
    std::vector<std::unique_ptr<Loop>> m_loops;
    RelayServer::Config m_config;
    std::shared_ptr<StoreWorker> m_worker;
    std::shared_ptr<LoopGroup> m_group;
    std::atomic<int> m_stopped{0};
    std::function<void()> m_allStopped;
    std::promise<void> m_go;
    std::shared_future<void> m_started;
};

} // namespace amarel
