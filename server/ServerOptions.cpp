// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ServerOptions.h"

#include "server/Session.h"

#include <QCommandLineParser>
#include <QStandardPaths>

namespace amarel {
namespace {

// One integer option to check: its accepted range, inclusive at both ends, and where the checked
// value goes. The target is a qint64, so a field of another type is read into a local first and
// converted after the loop.
struct Integer {
    const QCommandLineOption* option;
    qint64 minimum;
    qint64 maximum;
    qint64* target;
};

} // namespace

// The platform's per-user generic data location from QStandardPaths, with the relay's own
// subdirectory and file name appended.
QString ServerOptions::defaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/amarel-relay/relay.sqlite");
}

// Each option is declared with the current value of a default-built ServerOptions as its default,
// so an unset option keeps the built-in value and the help text shows it. The checks then run in
// order. The first failure returns with only the message text set and the outcome left as
// constructed. Only a full pass reaches Outcome::Run.
ServerOptions::Parsed ServerOptions::parse(const QStringList& arguments) {
    Parsed parsed;
    ServerOptions& o = parsed.options;
    // Set before the --db option is built, because that option's help text and default value both
    // read it.
    o.databasePath = defaultDatabasePath();
    auto& rooms = o.config.rooms;
    auto& queue = o.config.queue;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Relay for Amarel: rooms of two members at /room/{code}/ws?role={a|b}&secret={64 hex}."));
    // --help is added with the others below, while --version is added on its own here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(version);
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), o.host.toString());
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port (default 8787; 0 picks a free one)."),
                                  QStringLiteral("port"), QString::number(o.port));
    const QCommandLineOption db(
        QStringLiteral("db"),
        QStringLiteral("SQLite file of kept messages (default %1).").arg(o.databasePath),
        QStringLiteral("path"), o.databasePath);
    const QCommandLineOption store(
        QStringLiteral("store"),
        QStringLiteral("PostgreSQL database shared by several relays (postgresql://user@host/db,"
                       " parameters such as sslmode=verify-full passed to libpq) instead of the"
                       " SQLite file of --db."),
        QStringLiteral("url"));
    const QCommandLineOption roomMessages(
        QStringLiteral("room-max-messages"),
        QStringLiteral("Messages kept per room; the oldest go first (default %1).")
            .arg(rooms.store.roomMaxMessages),
        QStringLiteral("n"), QString::number(rooms.store.roomMaxMessages));
    const QCommandLineOption roomBytes(
        QStringLiteral("room-max-bytes"),
        QStringLiteral("Bytes kept per room, at least 4194304 (default %1).")
            .arg(rooms.store.roomMaxBytes),
        QStringLiteral("bytes"), QString::number(rooms.store.roomMaxBytes));
    const QCommandLineOption maxAge(QStringLiteral("max-age-days"),
                                    QStringLiteral("Days a kept message waits (default 30)."),
                                    QStringLiteral("days"), QStringLiteral("30"));
    const QCommandLineOption queueBytes(
        QStringLiteral("queue-bytes"),
        QStringLiteral("Send queue bound per connection, at least 4194304 (default %1).")
            .arg(queue.maxBytes),
        QStringLiteral("bytes"), QString::number(queue.maxBytes));
    const QCommandLineOption queueAudio(
        QStringLiteral("queue-audio-bytes"),
        QStringLiteral("Audio frames queued per connection before the oldest are dropped "
                       "(default %1).")
            .arg(queue.maxAudioBytes),
        QStringLiteral("bytes"), QString::number(queue.maxAudioBytes));
    const QCommandLineOption idle(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds of silence before a connection is closed; it is pinged at half "
                       "of it; 0 never (default %1).")
            .arg(rooms.idleTimeoutMs / 1000),
        QStringLiteral("seconds"), QString::number(rooms.idleTimeoutMs / 1000));
    const QCommandLineOption storeBytes(
        QStringLiteral("store-max-bytes"),
        QStringLiteral("Bytes kept for all rooms together; beyond it nothing new is kept "
                       "(default %1).")
            .arg(rooms.store.totalMaxBytes),
        QStringLiteral("bytes"), QString::number(rooms.store.totalMaxBytes));
    const QCommandLineOption unpairedBytes(
        QStringLiteral("unpaired-room-max-bytes"),
        QStringLiteral("Bytes kept for a member that has never connected (default %1).")
            .arg(rooms.store.unpairedRoomMaxBytes),
        QStringLiteral("bytes"), QString::number(rooms.store.unpairedRoomMaxBytes));
    const QCommandLineOption queuedBytes(
        QStringLiteral("max-queued-bytes"),
        QStringLiteral("Bytes queued for all connections together, with the messages they "
                       "have begun and not finished; over it the connection holding the most is "
                       "closed (default %1).")
            .arg(o.config.maxQueuedBytes),
        QStringLiteral("bytes"), QString::number(o.config.maxQueuedBytes));
    auto& admission = o.config.admission;
    const QCommandLineOption perAddress(
        QStringLiteral("max-connections-per-address"),
        QStringLiteral("Connections open at once from one address (default %1).")
            .arg(admission.maxConnectionsPerAddress),
        QStringLiteral("n"), QString::number(admission.maxConnectionsPerAddress));
    const QCommandLineOption upgradeRate(
        QStringLiteral("upgrades-per-second"),
        QStringLiteral("Connections accepted per second from one address, on average "
                       "(default %1).")
            .arg(admission.upgradesPerSecond),
        QStringLiteral("n"), QString::number(admission.upgradesPerSecond));
    const QCommandLineOption upgradeBurst(
        QStringLiteral("upgrade-burst"),
        QStringLiteral("Connections accepted at once from one address before the rate applies "
                       "(default %1).")
            .arg(admission.upgradeBurst),
        QStringLiteral("n"), QString::number(admission.upgradeBurst));
    const QCommandLineOption loops(
        QStringLiteral("loops"),
        QStringLiteral("Event loops, one thread each, sharing the port; each room is served by "
                       "one of them (default 0: one per core). Serving wss:// runs one."),
        QStringLiteral("n"), QString::number(o.loops));
    const QCommandLineOption tlsCert(
        QStringLiteral("tls-cert"),
        QStringLiteral("PEM certificate chain: serve wss:// (with --tls-key); re-read on SIGHUP."),
        QStringLiteral("file"));
    const QCommandLineOption tlsKey(
        QStringLiteral("tls-key"),
        QStringLiteral("PEM private key of --tls-cert, without passphrase; re-read on SIGHUP."),
        QStringLiteral("file"));
    parser.addOptions({help,         host,         port,          db,          store,
                       roomMessages, roomBytes,    maxAge,        queueBytes,  queueAudio,
                       idle,         storeBytes,   unpairedBytes, queuedBytes, perAddress,
                       upgradeRate,  upgradeBurst, loops,         tlsCert,     tlsKey});

    // parse() rather than process(), so a bad argument comes back as text for the caller instead
    // of ending the process.
    if (!parser.parse(arguments)) {
        parsed.text = parser.errorText();
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.outcome = Outcome::Help;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        // Reported with the same outcome as --help, with the version line as the text.
        parsed.outcome = Outcome::Help;
        parsed.text = QStringLiteral("amarel-relay " AMAREL_VERSION "\n");
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.text =
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments()[0]);
        return parsed;
    }
    // QHostAddress::setAddress takes only a numeric IPv4 or IPv6 address, so a host name such as
    // "localhost" is refused here.
    if (!o.host.setAddress(parser.value(host))) {
        parsed.text = QStringLiteral("--host wants an IP address");
        return parsed;
    }
    o.tls.certificatePath = parser.value(tlsCert);
    o.tls.keyPath = parser.value(tlsKey);
    // Either both TLS files are given or neither is. Giving only one of them is an error.
    if (o.tls.certificatePath.isEmpty() != o.tls.keyPath.isEmpty()) {
        parsed.text = QStringLiteral("--tls-cert and --tls-key go together");
        return parsed;
    }
    // This always has a value, because the option's default is the built-in path. It is empty only
    // when an empty path is passed explicitly.
    o.databasePath = parser.value(db);
    if (o.databasePath.isEmpty()) {
        parsed.text = QStringLiteral("--db wants a path");
        return parsed;
    }
    // Looked at only when given; otherwise storeUrl stays as constructed. Only the scheme prefix
    // is checked, and both spellings are accepted.
    if (parser.isSet(store)) {
        o.storeUrl = parser.value(store);
        if (!o.storeUrl.startsWith(QLatin1String("postgresql://")) &&
            !o.storeUrl.startsWith(QLatin1String("postgres://"))) {
            parsed.text = QStringLiteral("--store wants a postgresql:// URL");
            return parsed;
        }
    }

    // Locals for the values whose fields are not qint64 or are stored in other units. They are
    // converted after every range check has passed.
    qint64 portValue = 0;
    qint64 messages = 0;
    qint64 days = 0;
    qint64 idleSeconds = 0;
    qint64 connections = 0;
    qint64 upgradesPerSecond = 0;
    qint64 burst = 0;
    qint64 loopCount = 0;
    // The checks run in the order of this table, so when two values are bad the one listed first
    // is reported. The byte bounds that take kMaxMessageBytes as their minimum can never be set
    // below it.
    const Integer integers[] = {
        {&port, 0, 65535, &portValue},
        {&roomMessages, 1, 1'000'000'000, &messages},
        {&roomBytes, kMaxMessageBytes, std::numeric_limits<qint64>::max(),
         &rooms.store.roomMaxBytes},
        {&maxAge, 1, 36500, &days},
        {&queueBytes, kMaxMessageBytes, std::numeric_limits<qint64>::max(), &queue.maxBytes},
        {&queueAudio, 0, std::numeric_limits<qint64>::max(), &queue.maxAudioBytes},
        {&idle, 0, 365LL * 24 * 3600, &idleSeconds},
        {&storeBytes, kMaxMessageBytes, std::numeric_limits<qint64>::max(),
         &rooms.store.totalMaxBytes},
        {&unpairedBytes, 0, std::numeric_limits<qint64>::max(), &rooms.store.unpairedRoomMaxBytes},
        {&queuedBytes, kMaxMessageBytes, std::numeric_limits<qint64>::max(),
         &o.config.maxQueuedBytes},
        {&perAddress, 1, 1'000'000, &connections},
        {&upgradeRate, 1, 1'000'000, &upgradesPerSecond},
        {&upgradeBurst, 1, 1'000'000, &burst},
        {&loops, 0, 64, &loopCount},
    };
    for (const Integer& integer : integers) {
        bool ok = false;
        // An unset option yields its default string. toLongLong fails on an empty string,
        // non-digits or overflow. For example, "--port 70000" parses but is above 65535, which
        // gives "--port wants a whole number from 0 to 65535".
        const qint64 value = parser.value(*integer.option).toLongLong(&ok);
        if (!ok || value < integer.minimum || value > integer.maximum) {
            parsed.text = QStringLiteral("--%1 wants a whole number from %2 to %3")
                              .arg(integer.option->names().constFirst())
                              .arg(integer.minimum)
                              .arg(integer.maximum);
            return parsed;
        }
        *integer.target = value;
    }
    // The ranges checked above make these narrowing casts exact: a port is at most 65535 and the
    // message count at most one billion.
    o.port = quint16(portValue);
    rooms.store.roomMaxMessages = int(messages);
    // Days become milliseconds: 30 days gives 2,592,000,000 ms. The largest allowed value, 36500
    // days, gives 3,153,600,000,000 ms, well inside qint64.
    rooms.maxAgeMs = days * 24 * 3600 * 1000;
    // Seconds become milliseconds, so 90 gives 90000. 0 stays 0, which the registry reads as never
    // closing for silence.
    rooms.idleTimeoutMs = idleSeconds * 1000;
    admission.maxConnectionsPerAddress = int(connections);
    admission.upgradesPerSecond = double(upgradesPerSecond);
    admission.upgradeBurst = int(burst);
    o.loops = int(loopCount);
    // Reached only when every check has passed.
    parsed.outcome = Outcome::Run;
    return parsed;
}

} // namespace amarel
