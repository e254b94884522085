// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayProcess.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

// Every client and the raw request below use this one room, so b finds a there as its partner.
const QString kCode = QStringLiteral("TLS23456");
const QByteArray kSecretA = secretOf('1');
const QByteArray kSecretB = secretOf('2');

// A throw-away self-signed certificate for 127.0.0.1 and its key, as `name`.crt and `name`.key.
bool makeCertificate(const QTemporaryDir& dir, const QString& name) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=" + name, "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath(name + ".key"), "-out",
                   dir.filePath(name + ".crt")});
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

// An unreadable file yields an empty array rather than an error, so the caller's later write or
// comparison is what fails.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate drops the old contents, so a shorter new file leaves no tail of the previous one.
// Success needs every byte written.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A member that trusts only `certificate`.
void trustOnly(TestClient& client, const QString& certificatePath) {
    // Starting from the default configuration keeps its other settings and replaces only the CA
    // list. The client then trusts nothing but the given file, and its handshake fails if the
    // relay presents any other certificate.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // fromPath returns a list, and an unreadable path gives an empty one, leaving no certificate
    // trusted.
    config.setCaCertificates(QSslCertificate::fromPath(certificatePath));
    client.socket().setSslConfiguration(config);
}

QSslCertificate peerOf(TestClient& client) {
    return client.socket().sslConfiguration().peerCertificate();
}

} // namespace

class TestRelayTls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void servesWssAndReloadsOnHangup();
    void refusesToStartWithBadFiles_data();
    void refusesToStartWithBadFiles();

private:
    // Holds first.crt/key, second.crt/key and locked.key, made once in initTestCase and shared by
    // every test function; these files are never modified.
    QTemporaryDir m_dir;
};

void TestRelayTls::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("openssl is needed to make test certificates (scripts/setup-deps.sh installs it)");
    QVERIFY(makeCertificate(m_dir, QStringLiteral("first")));
    QVERIFY(makeCertificate(m_dir, QStringLiteral("second")));
    // locked.key is first.key's key written again under AES-256 with a passphrase, for the data
    // row that expects a refusal mentioning a passphrase.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"pkey", "-in", m_dir.filePath("first.key"), "-aes256", "-passout", "pass:hidden",
                   "-out", m_dir.filePath("locked.key")});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
}

void TestRelayTls::servesWssAndReloadsOnHangup() {
    // A private directory is needed because this test overwrites the certificate and key in place,
    // and m_dir's originals must stay intact for the comparisons below.
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("relay.crt"));
    const QString key = dir.filePath(QStringLiteral("relay.key"));
    QVERIFY(QFile::copy(m_dir.filePath("first.crt"), cert));
    QVERIFY(QFile::copy(m_dir.filePath("first.key"), key));
    RelayProcess relay;
    QVERIFY(relay.start(dir.filePath(QStringLiteral("relay.sqlite")),
                        {"--tls-cert", cert, "--tls-key", key}));
    QCOMPARE(relay.base().scheme(), QStringLiteral("wss"));
    QVERIFY(!relay.logs().contains("plain ws://"));

    TestClient a;
    trustOnly(a, m_dir.filePath("first.crt"));
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    // value(0) takes the file's single certificate, so equality shows the relay served first.crt.
    QCOMPARE(peerOf(a), QSslCertificate::fromPath(m_dir.filePath("first.crt")).value(0));
    // Nothing is served in clear on the TLS port.
    const RawResponse clear = rawExchange(
        relay.port(), upgradeRequest("/room/" + kCode.toUtf8() + "/ws?role=b&secret=" + kSecretB));
    // The request names role b with b's real secret, so only the missing TLS layer explains the
    // lack of an HTTP status, read here as 0.
    QCOMPARE(clear.status, 0);

    // A broken renewal keeps the certificate in use.
    QVERIFY(writeAll(key, "not a key"));
    // SIGHUP makes the relay reread both files; the certificate is still first.crt, but the key no
    // longer parses.
    relay.signal(SIGHUP);
    QVERIFY(relay.waitForLog("TLS reload failed, keeping the previous certificate"));
    // The failed reload must neither stop the process nor drop the old certificate.
    QVERIFY(relay.isRunning());

    // Both files are replaced before the signal so the reload sees a matching pair. Signalling
    // between the two writes would pair second.crt with first's key.
    QVERIFY(writeAll(cert, readAll(m_dir.filePath("second.crt"))));
    QVERIFY(writeAll(key, readAll(m_dir.filePath("second.key"))));
    relay.signal(SIGHUP);
    QVERIFY(relay.waitForLog("TLS certificate and key reloaded"));

    TestClient b;
    // Because b trusts only second.crt, its handshake succeeds only if the reload took effect for
    // new connections.
    trustOnly(b, m_dir.filePath("second.crt"));
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    QCOMPARE(peerOf(b), QSslCertificate::fromPath(m_dir.filePath("second.crt")).value(0));
    // b's first message reports its partner online, which shows a's connection survived the
    // reload.
    QCOMPARE(b.msg(0)->partnerOnline, true);
    // The member from before the reload stayed connected and still talks.
    QVERIFY(a.waitForTexts(2));
    // a's second text is the presence notice for b's arrival.
    QCOMPARE(a.msg(1)->t, QStringLiteral("presence"));
    QVERIFY(!a.closed);
    // The note from b reaches a as its third text, over a connection made with the old
    // certificate.
    b.sendText(note(QStringLiteral("N1"), QStringLiteral("after the renewal")));
    QVERIFY(a.waitForTexts(3));
    QCOMPARE(a.msg(2)->text, QStringLiteral("after the renewal"));
    QVERIFY2(relay.stop(SIGTERM), relay.logs().right(3000).constData());
}

void TestRelayTls::refusesToStartWithBadFiles_data() {
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    // Each row gives a certificate path, a key path and a piece of text that must appear on
    // stderr.
    const QString first = m_dir.filePath("first.crt");
    QTest::newRow("missing key") << first << m_dir.filePath("none.key")
                                 << "cannot read the TLS key";
    QTest::newRow("missing certificate")
        << m_dir.filePath("none.crt") << m_dir.filePath("first.key")
        << "cannot read the TLS certificate";
    // Both files exist and parse as PEM, but each holds the wrong kind of block for its role.
    QTest::newRow("certificate as key") << first << first << "holds no PEM private key";
    QTest::newRow("key as certificate")
        << m_dir.filePath("first.key") << m_dir.filePath("first.key") << "holds no PEM certificate";
    // Both files are valid, but they come from different pairs.
    QTest::newRow("key of another certificate")
        << first << m_dir.filePath("second.key") << "does not belong to the certificate";
    // locked.key holds the same key as first.crt's pair, so only the passphrase can cause the
    // refusal.
    QTest::newRow("key with passphrase") << first << m_dir.filePath("locked.key") << "passphrase";
}

void TestRelayTls::refusesToStartWithBadFiles() {
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("relay.sqlite"));
    QProcess process;
    // The relay binary is started directly instead of through RelayProcess, so the test can read
    // the exit code and stderr of a process that never reaches listening. Port 0 asks for any free
    // port.
    process.start(QStringLiteral(AMAREL_RELAY_PATH),
                  {"--port", "0", "--db", database, "--tls-cert", cert, "--tls-key", key});
    QVERIFY(process.waitForStarted(kWaitMs));
    QVERIFY(spinUntil([&] { return process.state() == QProcess::NotRunning; }));
    // Exit code 2 marks the refused configuration in every row.
    QCOMPARE(process.exitCode(), 2);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // Never half started: it did not listen and did not touch the store.
    QVERIFY(!process.readAllStandardOutput().contains("listening"));
    // The database file is never created, which shows the TLS files are checked before the store
    // is opened.
    QVERIFY(!QFile::exists(database));
}

QTEST_GUILESS_MAIN(TestRelayTls)
#include "tst_relaytls.moc"
