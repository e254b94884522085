#include "server/EpollEventDispatcher.h"
#include "server/PostgresMessageStore.h"
#include "server/ProcessSignals.h"
#include "server/RelayServer.h"
#include "server/ServerOptions.h"
#include "server/SqliteMessageStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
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
    std::optional<QSslConfiguration> config = options.tls.load(&error);
    if (!config) {
        complain(QStringLiteral("TLS reload failed, keeping the previous certificate: ") + error);
        return;
    }
    server.setTlsConfiguration(std::move(config));
    say(QStringLiteral("TLS certificate and key reloaded"));
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt's own dispatchers poll every socket on each pass; with thousands of members that cost
    // more than the forwarding itself.
    if (!amarel::ServerOptions::wantsQtEventLoop(argc, argv))
        amarel::EpollEventDispatcher::install();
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
    std::optional<QSslConfiguration> tls;
    if (options.tls.isSet()) {
        tls = options.tls.load(&error);
        if (!tls) {
            complain(error);
            return 2;
        }
    }
    raiseDescriptorLimit();

    amarel::ProcessSignals processSignals;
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
    auto server = std::make_unique<amarel::RelayServer>(*store, options.config);
    server->setTlsConfiguration(std::move(tls));
    if (!server->listen(options.host, options.port, &error)) {
        complain(QStringLiteral("cannot listen: ") + error);
        return 1;
    }
    say(QStringLiteral("listening on ") + server->baseUrl().toString());
    if (!options.tls.isSet())
        say(QStringLiteral("serving plain ws:// (no --tls-cert/--tls-key); phones accept it "
                           "only on a local address"));
    // A no-op unless systemd started us with Type=notify.
    sd_notify(0, "READY=1");

    QObject::connect(&processSignals, &amarel::ProcessSignals::stopRequested, server.get(), [&] {
        sd_notify(0, "STOPPING=1");
        server->stop();
    });
    QObject::connect(&processSignals, &amarel::ProcessSignals::reloadRequested, server.get(),
                     [&] { reloadTls(options, *server); });
    QObject::connect(server.get(), &amarel::RelayServer::stopped, &app, &QCoreApplication::quit);
    const int code = app.exec();
    // Sessions still closing hand what they owe to the store before it is closed.
    server.reset();
    store->close();
    return code;
}
