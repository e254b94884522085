// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ServerOptions.h"
#include "server/Session.h"

#include <QtTest>

using namespace amarel;

class TestServerOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void values();
    void help();
    void errors_data();
    void errors();
};

void TestServerOptions::defaults() {
    // Only the program name is given, so every value checked below is a default.
    const ServerOptions::Parsed parsed = ServerOptions::parse({QStringLiteral("amarel-relay")});
    QCOMPARE(parsed.outcome, ServerOptions::Outcome::Run);
    const ServerOptions& o = parsed.options;
    // By default the relay binds to the IPv4 loopback.
    QCOMPARE(o.host, QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(o.port, quint16(8787));
    QCOMPARE(o.databasePath, ServerOptions::defaultDatabasePath());
    // The default path must end in the relay's own directory and file name, whatever base
    // directory defaultDatabasePath picks.
    QVERIFY(o.databasePath.endsWith(QLatin1String("/amarel-relay/relay.sqlite")));
    // 30 days is 2,592,000,000 ms, which is beyond a 32-bit int, hence the LL operands.
    QCOMPARE(o.config.rooms.maxAgeMs, 30LL * 24 * 3600 * 1000);
    QCOMPARE(o.config.rooms.idleTimeoutMs, 90LL * 1000);
    QCOMPARE(o.config.rooms.store.roomMaxMessages, 1000);
    // Each room gets 64 MiB. The queue gets 8 MiB in all, 64 KiB of it for audio.
    QCOMPARE(o.config.rooms.store.roomMaxBytes, 64LL * 1024 * 1024);
    QCOMPARE(o.config.queue.maxBytes, 8LL * 1024 * 1024);
    QCOMPARE(o.config.queue.maxAudioBytes, 64LL * 1024);
    // The limits are 1 GiB across the store, 1 MiB for a room before it is paired, and 256 MiB
    // across all queues.
    QCOMPARE(o.config.rooms.store.totalMaxBytes, 1024LL * 1024 * 1024);
    QCOMPARE(o.config.rooms.store.unpairedRoomMaxBytes, 1024LL * 1024);
    QCOMPARE(o.config.maxQueuedBytes, 256LL * 1024 * 1024);
    QCOMPARE(o.config.admission.maxConnectionsPerAddress, 256);
    // Upgrades are allowed at 20 per second, with a burst of 40.
    QCOMPARE(o.config.admission.upgradesPerSecond, 20.0);
    QCOMPARE(o.config.admission.upgradeBurst, 40);
    QVERIFY(o.storeUrl.isEmpty());
    QCOMPARE(o.loops, 0);
}

void TestServerOptions::values() {
    // Both the "--flag value" and "--flag=value" forms are used.
    const ServerOptions::Parsed parsed = ServerOptions::parse(
        {QStringLiteral("amarel-relay"),
         QStringLiteral("--host"),
         QStringLiteral("::1"),
         QStringLiteral("--port"),
         QStringLiteral("0"),
         QStringLiteral("--db=/tmp/x.sqlite"),
         QStringLiteral("--room-max-messages"),
         QStringLiteral("5"),
         QStringLiteral("--room-max-bytes"),
         QStringLiteral("5000000"),
         QStringLiteral("--max-age-days"),
         QStringLiteral("2"),
         QStringLiteral("--queue-bytes"),
         QStringLiteral("4194304"),
         QStringLiteral("--queue-audio-bytes"),
         QStringLiteral("0"),
         QStringLiteral("--idle-timeout"),
         QStringLiteral("0"),
         QStringLiteral("--store-max-bytes=8000000"),
         QStringLiteral("--unpaired-room-max-bytes=7"),
         QStringLiteral("--max-queued-bytes=9000000"),
         QStringLiteral("--max-connections-per-address=3"),
         QStringLiteral("--upgrades-per-second=4"),
         QStringLiteral("--upgrade-burst=6"),
         QStringLiteral("--loops=3"),
         QStringLiteral("--store=postgresql://amarel@db/amarel?sslmode=verify-full")});
    QCOMPARE(parsed.outcome, ServerOptions::Outcome::Run);
    const ServerOptions& o = parsed.options;
    // "::1" parses to the IPv6 loopback.
    QCOMPARE(o.host, QHostAddress(QHostAddress::LocalHostIPv6));
    // Port 0 is accepted, while 65536 is refused below.
    QCOMPARE(o.port, quint16(0));
    QCOMPARE(o.loops, 3);
    QCOMPARE(o.databasePath, QStringLiteral("/tmp/x.sqlite"));
    QCOMPARE(o.config.rooms.store.roomMaxMessages, 5);
    QCOMPARE(o.config.rooms.store.roomMaxBytes, 5000000);
    QCOMPARE(o.config.rooms.maxAgeMs, 2LL * 24 * 3600 * 1000);
    // 4194304 equals kMaxMessageBytes, so a queue that holds exactly one largest message is
    // accepted, while 1000 is refused below.
    QCOMPARE(o.config.queue.maxBytes, kMaxMessageBytes);
    // Zero is accepted for the audio bound and the idle timeout, unlike for message count, days or
    // connections.
    QCOMPARE(o.config.queue.maxAudioBytes, 0);
    QCOMPARE(o.config.rooms.idleTimeoutMs, 0);
    QCOMPARE(o.config.rooms.store.totalMaxBytes, 8000000);
    // The unpaired-room limit accepts 7 bytes; it has no message-size minimum, unlike the store
    // and queue limits.
    QCOMPARE(o.config.rooms.store.unpairedRoomMaxBytes, 7);
    QCOMPARE(o.config.maxQueuedBytes, 9000000);
    QCOMPARE(o.config.admission.maxConnectionsPerAddress, 3);
    QCOMPARE(o.config.admission.upgradesPerSecond, 4.0);
    QCOMPARE(o.config.admission.upgradeBurst, 6);
    // Passed to libpq as it is, TLS parameters included.
    QCOMPARE(o.storeUrl, QStringLiteral("postgresql://amarel@db/amarel?sslmode=verify-full"));
}

// Only these nine flags are checked in the help text.
void TestServerOptions::help() {
    const ServerOptions::Parsed parsed =
        ServerOptions::parse({QStringLiteral("amarel-relay"), QStringLiteral("--help")});
    QCOMPARE(parsed.outcome, ServerOptions::Outcome::Help);
    for (const char* flag :
         {"--host", "--port", "--db", "--room-max-messages", "--room-max-bytes", "--max-age-days",
          "--queue-bytes", "--queue-audio-bytes", "--idle-timeout"})
        QVERIFY2(parsed.text.contains(QLatin1String(flag)), flag);
}

void TestServerOptions::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown flag") << QStringList{"--verbose"};
    QTest::newRow("positional") << QStringList{"extra"};
    // The host must be a literal address, so a name such as localhost is an error.
    QTest::newRow("host name") << QStringList{"--host", "localhost"};
    QTest::newRow("port too big") << QStringList{"--port", "65536"};
    // A number with trailing letters is refused rather than read as 80.
    QTest::newRow("port not a number") << QStringList{"--port", "80a"};
    QTest::newRow("zero messages") << QStringList{"--room-max-messages", "0"};
    // This is one byte under kMaxMessageBytes, the least a room may hold.
    QTest::newRow("room smaller than a message") << QStringList{"--room-max-bytes", "4194303"};
    QTest::newRow("queue smaller than a message") << QStringList{"--queue-bytes", "1000"};
    QTest::newRow("zero days") << QStringList{"--max-age-days", "0"};
    QTest::newRow("negative idle") << QStringList{"--idle-timeout", "-1"};
    QTest::newRow("store smaller than a message") << QStringList{"--store-max-bytes", "1000"};
    QTest::newRow("queues smaller than a message") << QStringList{"--max-queued-bytes", "1000"};
    QTest::newRow("no connection") << QStringList{"--max-connections-per-address", "0"};
    QTest::newRow("no upgrade") << QStringList{"--upgrades-per-second", "0"};
    QTest::newRow("empty db") << QStringList{"--db", ""};
    // Only postgresql URLs are accepted for the store; other schemes and bare paths are errors.
    QTest::newRow("store not postgresql") << QStringList{"--store", "mysql://db/amarel"};
    QTest::newRow("store a path") << QStringList{"--store", "/var/lib/relay.sqlite"};
    // The flag comes last with no value after it.
    QTest::newRow("missing value") << QStringList{"--port"};
    QTest::newRow("negative loops") << QStringList{"--loops", "-1"};
    // loops is bounded on both sides: -1 and 65 are errors, while 3 is accepted.
    QTest::newRow("too many loops") << QStringList{"--loops", "65"};
}

void TestServerOptions::errors() {
    QFETCH(QStringList, arguments);
    // parse treats the first element as the program name, as defaults() shows, so each row needs
    // it prepended.
    arguments.prepend(QStringLiteral("amarel-relay"));
    const ServerOptions::Parsed parsed = ServerOptions::parse(arguments);
    QCOMPARE(parsed.outcome, ServerOptions::Outcome::Error);
    // Every error comes with a message.
    QVERIFY(!parsed.text.isEmpty());
}

QTEST_GUILESS_MAIN(TestServerOptions)
#include "tst_serveroptions.moc"
