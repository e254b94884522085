// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayProcess.h"

#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace amarel;
using namespace amarel::testing;

namespace {

// Runs the relay as a separate program and checks what can only be seen from outside it. Most
// tests start it through RelayProcess with a database file in a temporary directory, connect
// TestClient instances by URLs built from code, role and secret, and stop it with a signal before
// reading its logs. The things checked are undelivered notes kept across a restart, readiness and
// stopping notices on a datagram socket, and a clean close on SIGTERM and SIGINT. commandLine
// instead runs the binary directly with QProcess and checks exit codes and output; the logs test
// searches for these constants in the relay's output.
const QString kCode = QStringLiteral("QWER7890");
// Each secret is a 16-character hex pattern repeated four times, 64 characters in all; the log
// check looks for its first 16 characters in both cases.
const QByteArray kSecretA = QByteArray("0123456789ABCDEF").repeated(4);
const QByteArray kSecretB = QByteArray("FEDCBA9876543210").repeated(4);
const QString kWords = QStringLiteral("meet me at the lighthouse");

} // namespace

class TestRelayProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restartKeepsUndelivered();
    void tellsSystemdWhenReady();
    void stopsOnSignal_data();
    void stopsOnSignal();
    void commandLine_data();
    void commandLine();
};

void TestRelayProcess::restartKeepsUndelivered() {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("data/relay.sqlite"));
    QByteArray logs;
    QList<QByteArray> sent;
    {
        // The first relay lives in this inner scope, so it is destroyed before the second relay
        // opens the same database file.
        RelayProcess relay;
        QVERIFY(relay.start(database));
        TestClient a;
        QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
        for (int i = 1; i <= 3; ++i) {
            sent.append(note(QStringLiteral("NOTE-%1").arg(i), kWords));
            a.sendText(sent.last());
        }
        // Four texts: the welcome, then one "stored" reply per note, because role b has never
        // connected.
        QVERIFY(a.waitForTexts(4));
        QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("stored"),
                                         QStringLiteral("stored"), QStringLiteral("stored")}));
        QVERIFY(relay.stop(SIGTERM));
        QVERIFY(a.waitClosed());
        // 1001 is the WebSocket "going away" close code, sent to members when the relay stops on a
        // signal.
        QCOMPARE(a.closeCode, 1001);
        logs += relay.logs();
    }
    RelayProcess relay;
    QVERIFY(relay.start(database));
    TestClient b;
    QVERIFY(b.open(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(b.waitForTexts(4));
    QCOMPARE(b.msg(0)->t, QStringLiteral("welcome"));
    // After the restart, b receives the three notes byte for byte and in sending order, read back
    // from the database file.
    QCOMPARE(b.texts.mid(1), sent);
    // The binding of role a survived as well.
    const RawResponse wrong = rawExchange(
        relay.port(), upgradeRequest("/room/" + kCode.toUtf8() + "/ws?role=a&secret=" + kSecretB));
    // A second secret for role a is refused with 403 after the restart, so the secret bound before
    // the restart was kept in the file.
    QCOMPARE(wrong.status, 403);
    b.close();
    QVERIFY(relay.stop(SIGTERM));
    logs += relay.logs();

    // The logs talk about the room, never with its code, secrets or contents.
    QVERIFY(logs.contains("connected"));
    // Both cases of each secret prefix are searched for, so neither spelling of the hex may reach
    // the logs.
    for (const QByteArray& secretPart :
         {kSecretA.left(16), kSecretA.left(16).toLower(), kSecretB.left(16),
          kSecretB.left(16).toLower(), kCode.toUtf8(), kWords.toUtf8(), QByteArray("secret=")})
        QVERIFY2(!logs.contains(secretPart), secretPart.constData());
}

// A datagram socket standing in for systemd's notification socket.
class NotifySocket {
public:
    // A non-blocking, close-on-exec Unix datagram socket; m_bound records whether binding to the
    // path succeeded.
    explicit NotifySocket(const QString& path)
        : m_fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        // Zero-initialising the address leaves a terminating NUL after the copied path, because
        // the memcpy does not copy one.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { ::close(m_fd); }
    bool isBound() const { return m_bound; }
    // Every datagram received so far, in order.
    QList<QByteArray> received() {
        char buffer[512];
        ssize_t n = 0;
        // On the non-blocking socket recv returns -1 once no datagram is waiting, which ends the
        // loop; datagrams accumulate, so each call returns everything seen since construction.
        while ((n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0)
            m_received.append(QByteArray(buffer, n));
        return m_received;
    }

private:
    int m_fd;
    bool m_bound = false;
    QList<QByteArray> m_received;
};

void TestRelayProcess::tellsSystemdWhenReady() {
    QTemporaryDir dir;
    NotifySocket notify(dir.filePath(QStringLiteral("notify")));
    QVERIFY(notify.isBound());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The relay is given the socket's path in NOTIFY_SOCKET, the variable a systemd-notify sender
    // reads.
    env.insert(QStringLiteral("NOTIFY_SOCKET"), dir.filePath(QStringLiteral("notify")));
    RelayProcess relay;
    QVERIFY(relay.start(dir.filePath(QStringLiteral("relay.sqlite")), {}, env));
    // Polls until the first datagram arrives, which must be the readiness notice.
    QVERIFY(spinUntil([&] { return !notify.received().isEmpty(); }));
    QCOMPARE(notify.received().first(), QByteArrayLiteral("READY=1"));
    // Ready means listening: a member gets in at once.
    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // Without certificate and key it says that the traffic is not encrypted.
    QVERIFY(relay.base().scheme() == QLatin1String("ws"));
    QVERIFY(relay.logs().contains("serving plain ws://"));
    QVERIFY(relay.stop(SIGTERM));
    // After the stop, exactly two notices have arrived: READY=1 and then STOPPING=1.
    QCOMPARE(notify.received(), (QList<QByteArray>{"READY=1", "STOPPING=1"}));
}

// One row per stop signal; both must close every member with 1001.
void TestRelayProcess::stopsOnSignal_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestRelayProcess::stopsOnSignal() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    RelayProcess relay;
    QVERIFY(relay.start(dir.filePath(QStringLiteral("relay.sqlite"))));
    TestClient a, b;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    QVERIFY(relay.stop(signalNumber));
    QVERIFY(a.waitClosed());
    QVERIFY(b.waitClosed());
    QCOMPARE(a.closeCode, 1001);
    QCOMPARE(b.closeCode, 1001);
}

// Each row gives the arguments, the expected exit code, and a text that must appear in stdout or
// stderr: 0 for help, 2 for usage errors, 1 when the store cannot be opened.
void TestRelayProcess::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--queue-audio-bytes";
    QTest::newRow("bad port") << QStringList{"--port", "x"} << 2 << "--port";
    QTest::newRow("unknown flag") << QStringList{"--nope"} << 2 << "nope";
    QTest::newRow("certificate without key")
        << QStringList{"--tls-cert", "/etc/hostname"} << 2 << "--tls-cert and --tls-key";
    QTest::newRow("unwritable store")
        << QStringList{"--db", "/proc/amarel/relay.sqlite"} << 1 << "cannot open the store";
}

void TestRelayProcess::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess process;
    process.start(QStringLiteral(AMAREL_RELAY_PATH), arguments);
    QVERIFY(process.waitForStarted(kWaitMs));
    // Waits for the program to exit by itself; none of these argument sets leaves it running.
    QVERIFY(spinUntil([&] { return process.state() == QProcess::NotRunning; }));
    QCOMPARE(process.exitCode(), exitCode);
    const QString text =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(text.contains(output), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestRelayProcess)
#include "tst_relayprocess.moc"
