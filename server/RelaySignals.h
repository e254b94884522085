// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/RelayLoops.h"
#include "server/ServerOptions.h"

#include <boost/asio/signal_set.hpp>

namespace amarel {

// SIGTERM and SIGINT stop every loop, SIGHUP reloads the certificate; all handled on the first
// loop, until `signalSet` is cancelled.
void handleSignals(boost::asio::signal_set& signalSet, const ServerOptions& options,
                   RelayLoops& loops);

} // namespace amarel
