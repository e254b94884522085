// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RelaySignals.h"

#include "server/RelayConsole.h"

#include <csignal>
#include <systemd/sd-daemon.h>

namespace amarel {
namespace {

// A renewed certificate applies to the next connections; a broken one leaves the old in place.
void reloadTls(const ServerOptions& options, RelayServer& server) {
    if (!options.tls.isSet()) {
        tellOperator(QStringLiteral("SIGHUP: nothing to reload (serving plain ws://)"));
        return;
    }
    QString error;
    std::shared_ptr<boost::asio::ssl::context> context = options.tls.load(&error);
    // load() gives no context on failure and reports why in `error`; the context being served
    // stays as it was.
    if (!context) {
        warnOperator(QStringLiteral("TLS reload failed, keeping the previous certificate: ") +
                     error);
        return;
    }
    server.setTlsContext(std::move(context));
    tellOperator(QStringLiteral("TLS certificate and key reloaded"));
}

} // namespace

void handleSignals(boost::asio::signal_set& signalSet, const ServerOptions& options,
                   RelayLoops& loops) {
    // async_wait fires once, so the handler re-arms itself below; an error, such as the set being
    // cancelled, ends the chain. Everything is captured by reference and must outlive the waits.
    signalSet.async_wait([&](const boost::system::error_code& ec, int number) {
        if (ec)
            return;
        if (number == SIGHUP) {
            reloadTls(options, loops.first());
        } else {
            // Any other signal in the set stops the service, telling systemd first.
            sd_notify(0, "STOPPING=1");
            loops.stopAll();
        }
        handleSignals(signalSet, options, loops);
    });
}

} // namespace amarel
