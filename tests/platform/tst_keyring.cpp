// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileSecretStore.h"
#include "platform/linux/KeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {
// Fixed key and value shared by the tests; each test removes what it stores so the keyring is left
// empty for the next one.
const QString secretName = QStringLiteral("secret");
const QString secretValue =
    QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");

// True when some process owns the Secret Service name on the session bus.
bool secretServiceRunning() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}
} // namespace

// Runs inside a private session bus with gnome-keyring-daemon started by the test (before
// anything can activate one without an unlocked login keyring).
class TestKeyring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyringHoldsTheSecret();
    void fileItemMovesIntoTheKeyring();
    void profilesDoNotShareSecrets();
    void writeLaterReachesTheKeyring();
    void removeWhileWritingLeavesTheKeyringEmpty();

private:
    // Temporary home for the keyring daemon, so its keyring files stay inside the test directory;
    // it lives for the whole test case.
    QTemporaryDir m_home;
    // Kept as a member so cleanupTestCase can stop the daemon started in initTestCase.
    QProcess m_keyring;
};

void TestKeyring::initTestCase() {
    QVERIFY(m_home.isValid());
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (DBUS test)");
    // No Secret Service may already be running, so the daemon started below is the one every test
    // talks to.
    QVERIFY(!secretServiceRunning());
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty())
        QSKIP("gnome-keyring-daemon is not installed");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_keyring.setProcessEnvironment(env);
    m_keyring.setProgram(daemon);
    m_keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets")});
    m_keyring.start();
    QVERIFY(m_keyring.waitForStarted(5000));
    // --unlock reads the password of the new login keyring from standard input.
    m_keyring.write("test-password");
    // Closing standard input ends the password input that the daemon reads.
    m_keyring.closeWriteChannel();
    // The daemon registers its name asynchronously, so this waits up to 10 s for it to appear.
    QTRY_VERIFY_WITH_TIMEOUT(secretServiceRunning(), 10000);
}

void TestKeyring::cleanupTestCase() {
    if (m_keyring.state() != QProcess::NotRunning) {
        m_keyring.terminate();
        m_keyring.waitForFinished(5000);
    }
}

void TestKeyring::keyringHoldsTheSecret() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    {
        KeychainSecretStore store(QStringLiteral("amarel-test"), file);
        QVERIFY(store.write(secretName, secretValue));
        QVERIFY(store.isInKeyring());
        // A write that reaches the keyring leaves no fallback file behind.
        QVERIFY(!QFile::exists(file));
    }
    // A fresh store with the same name proves the value was kept by the keyring and not only in
    // the first store's memory.
    KeychainSecretStore again(QStringLiteral("amarel-test"), file);
    QCOMPARE(again.read(secretName), std::optional<QString>(secretValue));
    QVERIFY(again.isInKeyring());
    again.remove(secretName);
    QVERIFY(!again.read(secretName));
}

void TestKeyring::fileItemMovesIntoTheKeyring() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    // The secret starts out in the plain file, where earlier storage would have left it.
    QVERIFY(FileSecretStore(file).write(secretName, secretValue));
    KeychainSecretStore store(QStringLiteral("amarel-test-move"), file);
    QVERIFY(!store.isInKeyring());
    // The first read returns the file's value and moves it into the keyring, after which the file
    // is gone and later reads are served from the keyring.
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    QVERIFY(store.isInKeyring());
    QVERIFY(!QFile::exists(file));
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    store.remove(secretName);
}

void TestKeyring::profilesDoNotShareSecrets() {
    QTemporaryDir dir;
    // Different service names keep separate entries even though both stores use the same key name.
    KeychainSecretStore one(QStringLiteral("amarel (/p/one)"),
                            dir.filePath(QStringLiteral("1.json")));
    KeychainSecretStore two(QStringLiteral("amarel (/p/two)"),
                            dir.filePath(QStringLiteral("2.json")));
    QVERIFY(one.write(secretName, QStringLiteral("ONE")));
    QVERIFY(two.write(secretName, QStringLiteral("TWO")));
    QCOMPARE(one.read(secretName), std::optional<QString>(QStringLiteral("ONE")));
    QCOMPARE(two.read(secretName), std::optional<QString>(QStringLiteral("TWO")));
    one.remove(secretName);
    two.remove(secretName);
}

void TestKeyring::writeLaterReachesTheKeyring() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    KeychainSecretStore store(QStringLiteral("amarel-test-later"), file);
    std::optional<bool> answer;
    store.writeLater(secretName, secretValue, [&](bool stored) { answer = stored; });
    // The value can be read at once, before the asynchronous write has reported back.
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
    // The callback gets true once the keyring holds the value.
    QCOMPARE(*answer, true);
    QVERIFY(store.isInKeyring());
    QVERIFY(!QFile::exists(file));
    KeychainSecretStore again(QStringLiteral("amarel-test-later"), file);
    QCOMPARE(again.read(secretName), std::optional<QString>(secretValue));
    again.remove(secretName);
}

void TestKeyring::removeWhileWritingLeavesTheKeyringEmpty() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    KeychainSecretStore store(QStringLiteral("amarel-test-unpair"), file);
    std::optional<bool> answer;
    store.writeLater(secretName, secretValue, [&](bool stored) { answer = stored; });
    store.remove(secretName);
    // The removal takes effect at once, even though the earlier write is still pending.
    QVERIFY(!store.read(secretName));
    QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
    // Read by a store of its own: its job runs behind the removal of what the write left.
    KeychainSecretStore again(QStringLiteral("amarel-test-unpair"), file);
    QVERIFY(!again.read(secretName));
    // An absent value reads back as empty without being reported as a failed read.
    QVERIFY(!again.lastReadFailed());
    QVERIFY(!QFile::exists(file));
}

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
