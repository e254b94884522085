// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RelayLoops.h"

#include "server/Session.h"

#include <algorithm>
#include <boost/asio/post.hpp>

namespace amarel {
namespace {

constexpr unsigned kMaxLoops = 16;

int loopCount(const ServerOptions& options) {
    // A TLS connection cannot move to another loop once its handshake is made, so wss:// runs
    // on one; put TLS in front of the relay to use more cores.
    if (options.tls.isSet())
        return 1;
    if (options.loops > 0)
        return options.loops;
    return int(std::clamp(std::thread::hardware_concurrency(), 1U, kMaxLoops));
}

} // namespace

RelayLoops::RelayLoops(MessageStore& store, const ServerOptions& options,
                       std::shared_ptr<boost::asio::ssl::context> tls)
    : m_options(options)
    , m_config(options.config)
    , m_worker(std::make_shared<StoreWorker>(store))
    , m_started(m_go.get_future().share()) {
    const int count = loopCount(options);
    for (int i = 0; i < count; ++i)
        m_loops.push_back(std::make_unique<Loop>());
    Loop& first = *m_loops.front();
    // The bound on queued bytes is the relay's: each loop gets its share.
    m_config.maxQueuedBytes = std::max(kMaxMessageBytes, m_config.maxQueuedBytes / count);
    m_group = std::make_shared<LoopGroup>(
        count, std::make_shared<Admission>(m_config.admission, first.clock));
    first.server =
        std::make_unique<RelayServer>(first.io, m_worker, m_config, first.clock, m_group, 0);
    QObject::connect(first.server.get(), &RelayServer::stopped, [this] { onStopped(); });
    first.server->setTlsContext(std::move(tls));
}

RelayLoops::~RelayLoops() {
    // No answer is posted to a loop that no longer runs; sessions still closing hand what
    // they owe to the store before it is closed.
    m_worker->stopPosting();
    for (const auto& loop : m_loops) {
        if (loop->thread.joinable())
            loop->thread.join();
    }
    m_loops.front()->server.reset();
}

bool RelayLoops::listen(QString* error) {
    Loop& first = *m_loops.front();
    if (!first.server->listen(m_options.host, m_options.port, error))
        return false;
    // The other loops are made on their own threads, where their objects live, and wait until
    // all are listening.
    const quint16 port = first.server->port();
    std::vector<std::future<QString>> listening;
    for (std::size_t i = 1; i < m_loops.size(); ++i) {
        std::promise<QString> ready;
        listening.push_back(ready.get_future());
        Loop& loop = *m_loops[i];
        loop.thread = std::thread([this, &loop, i, port, ready = std::move(ready)]() mutable {
            loop.server = std::make_unique<RelayServer>(loop.io, m_worker, m_config, loop.clock,
                                                        m_group, int(i));
            QObject::connect(loop.server.get(), &RelayServer::stopped, [this] { onStopped(); });
            QString why;
            ready.set_value(loop.server->listen(m_options.host, port, &why) ? QString() : why);
            m_started.wait();
            loop.io.run();
            loop.server.reset();
        });
    }
    QString failed;
    for (std::future<QString>& each : listening) {
        const QString why = each.get();
        if (!why.isEmpty() && failed.isEmpty())
            failed = why;
    }
    if (failed.isEmpty())
        return true;
    if (error)
        *error = failed;
    for (const auto& loop : m_loops)
        loop->io.stop();
    return false;
}

void RelayLoops::stopAll() {
    for (const auto& loop : m_loops) {
        RelayServer* server = loop->server.get();
        boost::asio::post(loop->io, [server] { server->stop(); });
    }
}

void RelayLoops::onStopped() {
    if (++m_stopped < count())
        return;
    boost::asio::post(firstIo(), [this] {
        if (m_allStopped)
            m_allStopped();
        for (const auto& loop : m_loops)
            loop->io.stop();
    });
}

void RelayLoops::run(bool listening) {
    m_go.set_value();
    if (listening)
        firstIo().run();
}

} // namespace amarel
