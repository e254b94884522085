// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/PostgresMessageStore.h"
#include "server/RelayConsole.h"
#include "server/RelayLoops.h"
#include "server/RelaySignals.h"
#include "server/ServerOptions.h"
#include "server/SqliteMessageStore.h"

#include <QCoreApplication>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <systemd/sd-daemon.h>

namespace {

using namespace amarel;

// Every member is one descriptor: lift the soft limit to the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The SQLite file, or the PostgreSQL database several relays share.
std::unique_ptr<MessageStore> openStore(const ServerOptions& options, QString* error) {
    if (options.storeUrl.isEmpty()) {
        auto sqlite = std::make_unique<SqliteMessageStore>();
        if (sqlite->open(options.databasePath, error))
            return sqlite;
    } else {
        auto postgres = std::make_unique<PostgresMessageStore>();
        if (postgres->open(options.storeUrl, error))
            return postgres;
    }
    return nullptr;
}

void announce(const ServerOptions& options, RelayLoops& loops) {
    tellOperator(QStringLiteral("listening on ") + loops.first().baseUrl().toString());
    tellOperator(QStringLiteral("%1 event loop(s)").arg(loops.count()));
    if (!options.tls.isSet())
        tellOperator(QStringLiteral("serving plain ws:// (no --tls-cert/--tls-key); phones "
                                    "accept it only on a local address"));
}

// Serves until a signal stops the relay; the process's exit status.
int serve(const ServerOptions& options, MessageStore& store,
          std::shared_ptr<boost::asio::ssl::context> tls) {
    RelayLoops loops(store, options, std::move(tls));
    boost::asio::signal_set signalSet(loops.firstIo(), SIGTERM, SIGINT, SIGHUP);
    loops.whenAllStopped([&signalSet] { signalSet.cancel(); });
    QString error;
    const bool listening = loops.listen(&error);
    if (listening) {
        announce(options, loops);
        // A no-op unless systemd started us with Type=notify.
        sd_notify(0, "READY=1");
        handleSignals(signalSet, options, loops);
    } else {
        warnOperator(QStringLiteral("cannot listen: ") + error);
    }
    loops.run(listening);
    return listening ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Only for the arguments and Qt's text helpers: the relay runs on its Asio loops.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("amarel-relay"));

    const ServerOptions::Parsed parsed = ServerOptions::parse(QCoreApplication::arguments());
    if (parsed.outcome == ServerOptions::Outcome::Help) {
        std::fputs(qPrintable(parsed.text), stdout);
        return 0;
    }
    if (parsed.outcome == ServerOptions::Outcome::Error) {
        warnOperator(parsed.text);
        return 2;
    }
    const ServerOptions& options = parsed.options;
    QString error;
    // Checked before anything starts: a relay that cannot serve TLS does not start at all.
    std::shared_ptr<boost::asio::ssl::context> tls;
    if (options.tls.isSet()) {
        tls = options.tls.load(&error);
        if (!tls) {
            warnOperator(error);
            return 2;
        }
    }
    raiseDescriptorLimit();
    const std::unique_ptr<MessageStore> store = openStore(options, &error);
    if (!store) {
        warnOperator(QStringLiteral("cannot open the store: ") + error);
        return 1;
    }
    const int status = serve(options, *store, std::move(tls));
    store->close();
    return status;
}
