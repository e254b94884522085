#include "server/EpollEventDispatcher.h"
#include "server/MessageStore.h"
#include "server/RelayServer.h"
#include "server/ServerOptions.h"
#include "server/ShutdownSignals.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

// Every member is one descriptor: lift the soft limit to the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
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
        std::fprintf(stderr, "amarel-relay: %s\n", qPrintable(parsed.text));
        return 2;
    }
    const amarel::ServerOptions& options = parsed.options;
    raiseDescriptorLimit();

    amarel::ShutdownSignals shutdownSignals;
    amarel::MessageStore store;
    QString error;
    if (!store.open(options.databasePath, &error)) {
        std::fprintf(stderr, "amarel-relay: cannot open the store: %s\n", qPrintable(error));
        return 1;
    }
    auto server = std::make_unique<amarel::RelayServer>(store, options.config);
    if (!server->listen(options.host, options.port, &error)) {
        std::fprintf(stderr, "amarel-relay: cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("amarel-relay: listening on %s\n", qPrintable(server->baseUrl().toString()));
    std::fflush(stdout);

    QObject::connect(&shutdownSignals, &amarel::ShutdownSignals::requested, server.get(),
                     &amarel::RelayServer::stop);
    QObject::connect(server.get(), &amarel::RelayServer::stopped, &app, &QCoreApplication::quit);
    const int code = app.exec();
    // Sessions still closing hand what they owe to the store before it is closed.
    server.reset();
    store.close();
    return code;
}
