#include "server/AsioClock.h"
#include "server/PostgresMessageStore.h"
#include "server/RelayServer.h"
#include "server/ServerOptions.h"
#include "server/Session.h"
#include "server/SqliteMessageStore.h"

#include <QCoreApplication>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <systemd/sd-daemon.h>

namespace {

// Every member is one descriptor: lift the soft limit to the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void say(const QString& line) {
    std::printf("amarel-relay: %s\n", qPrintable(line));
    std::fflush(stdout);
}

void complain(const QString& line) {
    std::fprintf(stderr, "amarel-relay: %s\n", qPrintable(line));
}

// A renewed certificate applies to the next connections; a broken one leaves the old in place.
void reloadTls(const amarel::ServerOptions& options, amarel::RelayServer& server) {
    if (!options.tls.isSet()) {
        say(QStringLiteral("SIGHUP: nothing to reload (serving plain ws://)"));
        return;
    }
    QString error;
    std::shared_ptr<boost::asio::ssl::context> context = options.tls.load(&error);
    if (!context) {
        complain(QStringLiteral("TLS reload failed, keeping the previous certificate: ") + error);
        return;
    }
    server.setTlsContext(std::move(context));
    say(QStringLiteral("TLS certificate and key reloaded"));
}

// SIGTERM and SIGINT stop the relay, SIGHUP reloads its certificate; all handled on the loop.
void handleSignals(boost::asio::signal_set& signalSet, const amarel::ServerOptions& options,
                   amarel::RelayServer& server, const std::function<void()>& stopAll) {
    signalSet.async_wait([&](const boost::system::error_code& ec, int number) {
        if (ec)
            return;
        if (number == SIGHUP) {
            reloadTls(options, server);
        } else {
            sd_notify(0, "STOPPING=1");
            stopAll();
        }
        handleSignals(signalSet, options, server, stopAll);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    // Only for the arguments and Qt's text helpers: the relay runs on its Asio loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("amarel-relay"));

    const amarel::ServerOptions::Parsed parsed =
        amarel::ServerOptions::parse(QCoreApplication::arguments());
    if (parsed.outcome == amarel::ServerOptions::Outcome::Help) {
        std::fputs(qPrintable(parsed.text), stdout);
        return 0;
    }
    if (parsed.outcome == amarel::ServerOptions::Outcome::Error) {
        complain(parsed.text);
        return 2;
    }
    const amarel::ServerOptions& options = parsed.options;
    QString error;
    // Checked before anything starts: a relay that cannot serve TLS does not start at all.
    std::shared_ptr<boost::asio::ssl::context> tls;
    if (options.tls.isSet()) {
        tls = options.tls.load(&error);
        if (!tls) {
            complain(error);
            return 2;
        }
    }
    raiseDescriptorLimit();

    std::unique_ptr<amarel::MessageStore> store;
    if (options.storeUrl.isEmpty()) {
        auto sqlite = std::make_unique<amarel::SqliteMessageStore>();
        if (sqlite->open(options.databasePath, &error))
            store = std::move(sqlite);
    } else {
        auto postgres = std::make_unique<amarel::PostgresMessageStore>();
        if (postgres->open(options.storeUrl, &error))
            store = std::move(postgres);
    }
    if (!store) {
        complain(QStringLiteral("cannot open the store: ") + error);
        return 1;
    }

    // A TLS connection cannot move to another loop once its handshake is made, so wss:// runs
    // on one; put TLS in front of the relay to use more cores.
    const int loopCount =
        options.tls.isSet()
            ? 1
            : (options.loops > 0 ? options.loops
                                 : int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U)));
    struct Loop {
        boost::asio::io_context io{1};
        amarel::AsioClock clock{io};
        std::unique_ptr<amarel::RelayServer> server;
        std::thread thread;
    };
    std::vector<std::unique_ptr<Loop>> loops;
    for (int i = 0; i < loopCount; ++i)
        loops.push_back(std::make_unique<Loop>());
    Loop& first = *loops.front();
    amarel::RelayServer::Config config = options.config;
    config.maxQueuedBytes = std::max(amarel::kMaxMessageBytes, config.maxQueuedBytes / loopCount);
    auto worker = std::make_shared<amarel::StoreWorker>(*store);
    auto group = std::make_shared<amarel::LoopGroup>(
        loopCount, std::make_shared<amarel::Admission>(config.admission, first.clock));
    boost::asio::signal_set signalSet(first.io, SIGTERM, SIGINT, SIGHUP);

    // Once every loop has stopped, all of them end.
    std::atomic<int> stoppedLoops{0};
    const auto onStopped = [&] {
        if (++stoppedLoops < loopCount)
            return;
        boost::asio::post(first.io, [&] {
            signalSet.cancel();
            for (const auto& loop : loops)
                loop->io.stop();
        });
    };
    first.server = std::make_unique<amarel::RelayServer>(first.io, worker, config, first.clock,
                                                         group, 0);
    QObject::connect(first.server.get(), &amarel::RelayServer::stopped, onStopped);
    first.server->setTlsContext(std::move(tls));
    if (!first.server->listen(options.host, options.port, &error)) {
        complain(QStringLiteral("cannot listen: ") + error);
        return 1;
    }
    // The other loops are made on their own threads, where their objects live, and wait until
    // all are listening.
    const quint16 port = first.server->port();
    std::promise<void> go;
    const std::shared_future<void> started = go.get_future().share();
    std::vector<std::future<QString>> listening;
    for (int i = 1; i < loopCount; ++i) {
        std::promise<QString> ready;
        listening.push_back(ready.get_future());
        Loop& loop = *loops[std::size_t(i)];
        loop.thread = std::thread([&, i, ready = std::move(ready)]() mutable {
            loop.server = std::make_unique<amarel::RelayServer>(loop.io, worker, config,
                                                                loop.clock, group, i);
            QObject::connect(loop.server.get(), &amarel::RelayServer::stopped, onStopped);
            QString why;
            ready.set_value(loop.server->listen(options.host, port, &why) ? QString() : why);
            started.wait();
            loop.io.run();
            loop.server.reset();
        });
    }
    for (std::future<QString>& each : listening) {
        const QString why = each.get();
        if (!why.isEmpty() && error.isEmpty())
            error = why;
    }
    const std::function<void()> stopAll = [&] {
        for (const auto& loop : loops) {
            amarel::RelayServer* server = loop->server.get();
            boost::asio::post(loop->io, [server] { server->stop(); });
        }
    };
    if (!error.isEmpty()) {
        complain(QStringLiteral("cannot listen: ") + error);
        for (const auto& loop : loops)
            loop->io.stop();
    } else {
        say(QStringLiteral("listening on ") + first.server->baseUrl().toString());
        say(QStringLiteral("%1 event loop(s)").arg(loopCount));
        if (!options.tls.isSet())
            say(QStringLiteral("serving plain ws:// (no --tls-cert/--tls-key); phones accept it "
                               "only on a local address"));
        // A no-op unless systemd started us with Type=notify.
        sd_notify(0, "READY=1");
        handleSignals(signalSet, options, *first.server, stopAll);
    }
    go.set_value();
    if (error.isEmpty())
        first.io.run();
    // No answer is posted to a loop that no longer runs; sessions still closing hand what
    // they owe to the store before it is closed.
    worker->stopPosting();
    for (const auto& loop : loops) {
        if (loop->thread.joinable())
            loop->thread.join();
    }
    first.server.reset();
    worker.reset();
    store->close();
    return error.isEmpty() ? 0 : 1;
}
