// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/RelayServer.h"
#include "server/TlsFiles.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace amarel {

// The command line of amarel-relay.
struct ServerOptions {
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 8787;
    QString databasePath;
    // A PostgreSQL connection URI shared by several relays, used instead of the SQLite file
    // above (which the service always names); empty: that file.
    QString storeUrl;
    // Event loops, a thread each; 0: one per core. With TLS the relay runs one.
    int loops = 0;
    // Both set: wss://; neither: plain ws://.
    TlsFiles tls;
    RelayServer::Config config;

    enum class Outcome { Run, Help, Error };
    struct Parsed;

    // `arguments` includes the program name first, as QCoreApplication::arguments() gives it.
    static Parsed parse(const QStringList& arguments);
    // $XDG_DATA_HOME/amarel-relay/relay.sqlite (~/.local/share/amarel-relay/relay.sqlite).
    static QString defaultDatabasePath();
};

struct ServerOptions::Parsed {
    Outcome outcome = Outcome::Error;
    ServerOptions options;
    QString text; // the help, or what was wrong
};

} // namespace amarel
