#include "RelayTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

using namespace amarel;
using namespace amarel::testing;

namespace {

const QString kCode = QStringLiteral("QWER7890");
const QByteArray kSecretA = QByteArray("0123456789ABCDEF").repeated(4);
const QByteArray kSecretB = QByteArray("FEDCBA9876543210").repeated(4);
const QString kWords = QStringLiteral("meet me at the lighthouse");

// The real executable, with every log category of the relay switched on.
class RelayProcess {
public:
    bool start(const QString& database, const QStringList& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("amarel.*=true"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(AMAREL_RELAY_PATH),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                    QStringLiteral("--db"), database} +
                            extra);
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        static const QRegularExpression line(
            QStringLiteral("^amarel-relay: listening on (ws://127\\.0\\.0\\.1:\\d+)\n"));
        return spinUntil([&] {
                   m_stdout += m_process.readAllStandardOutput();
                   const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_stdout));
                   if (match.hasMatch())
                       m_base = QUrl(match.captured(1));
                   return match.hasMatch() || m_process.state() == QProcess::NotRunning;
               }) &&
               m_base.isValid();
    }
    bool stop(int signalNumber) {
        ::kill(pid_t(m_process.processId()), signalNumber);
        return spinUntil([&] { return m_process.state() == QProcess::NotRunning; }) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QByteArray logs() {
        return m_stdout + m_process.readAllStandardOutput() + m_process.readAllStandardError();
    }
    QUrl url(char role, const QByteArray& secret) const {
        return roomUrl(m_base, kCode, role, secret);
    }
    quint16 port() const { return quint16(m_base.port()); }

private:
    QProcess m_process;
    QByteArray m_stdout;
    QUrl m_base;
};

} // namespace

class TestRelayProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restartKeepsUndelivered();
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
        RelayProcess relay;
        QVERIFY(relay.start(database));
        TestClient a;
        QVERIFY(a.join(relay.url('a', kSecretA)));
        for (int i = 1; i <= 3; ++i) {
            sent.append(note(QStringLiteral("NOTE-%1").arg(i), kWords));
            a.sendText(sent.last());
        }
        QVERIFY(a.waitForTexts(4));
        QCOMPARE(a.types(), (QStringList{QStringLiteral("welcome"), QStringLiteral("stored"),
                                         QStringLiteral("stored"), QStringLiteral("stored")}));
        QVERIFY(relay.stop(SIGTERM));
        QVERIFY(a.waitClosed());
        QCOMPARE(a.closeCode, 1001);
        logs += relay.logs();
    }
    RelayProcess relay;
    QVERIFY(relay.start(database));
    TestClient b;
    QVERIFY(b.open(relay.url('b', kSecretB)));
    QVERIFY(b.waitForTexts(4));
    QCOMPARE(b.msg(0)->t, QStringLiteral("welcome"));
    QCOMPARE(b.texts.mid(1), sent);
    // The binding of role a survived as well.
    const RawResponse wrong = rawExchange(
        relay.port(), upgradeRequest("/room/" + kCode.toUtf8() + "/ws?role=a&secret=" + kSecretB));
    QCOMPARE(wrong.status, 403);
    b.close();
    QVERIFY(relay.stop(SIGTERM));
    logs += relay.logs();

    // The logs talk about the room, never with its code, secrets or contents.
    QVERIFY(logs.contains("connected"));
    for (const QByteArray& secretPart :
         {kSecretA.left(16), kSecretA.left(16).toLower(), kSecretB.left(16),
          kSecretB.left(16).toLower(), kCode.toUtf8(), kWords.toUtf8(), QByteArray("secret=")})
        QVERIFY2(!logs.contains(secretPart), secretPart.constData());
}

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
    QVERIFY(a.join(relay.url('a', kSecretA)));
    QVERIFY(b.join(relay.url('b', kSecretB)));
    QVERIFY(relay.stop(signalNumber));
    QVERIFY(a.waitClosed());
    QVERIFY(b.waitClosed());
    QCOMPARE(a.closeCode, 1001);
    QCOMPARE(b.closeCode, 1001);
}

void TestRelayProcess::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--queue-audio-bytes";
    QTest::newRow("bad port") << QStringList{"--port", "x"} << 2 << "--port";
    QTest::newRow("unknown flag") << QStringList{"--nope"} << 2 << "nope";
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
    QVERIFY(spinUntil([&] { return process.state() == QProcess::NotRunning; }));
    QCOMPARE(process.exitCode(), exitCode);
    const QString text =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(text.contains(output), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestRelayProcess)
#include "tst_relayprocess.moc"
