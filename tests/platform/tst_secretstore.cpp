// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileSecretStore.h"
#include "platform/Preferences.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/testing/MemorySecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {
// Checks secret storage for a profile when no keyring is reachable. FileSecretStore writes a
// private JSON file, readSecretMigrating moves a secret out of Preferences into a store, and
// KeychainSecretStore falls back to its file path. KeychainSecretStore writes either through
// write, or through writeLater, whose callback arrives via the event loop while read already
// returns the pending value. initTestCase runs first and points the session bus at a missing
// socket, and every later test depends on that. unixPermissions reduces Qt permission flags to the
// nine mode bits so they can be compared exactly.
const QString secretName = QStringLiteral("secret");
const QString secretValue =
    QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");
// Owner read and write only, the mode 0600 expected of a file holding secrets.
constexpr QFile::Permissions ownerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

QFile::Permissions unixPermissions(const QString& path) {
    // Qt adds the "User" bits; keep only those that mode bits give.
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}
} // namespace

// Without any session bus, so that no Secret Service can be reached or activated: the file
// fallback. The keyring itself is tested in tst_keyring on a private bus.
class TestSecretStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileStoreIsPrivate();
    void migrationFromPreferences();
    void migrationKeepsPreferencesWhenTheStoreRefuses();
    void withoutKeyringTheFileIsUsed();
    void writeLaterWithoutKeyringGoesToTheFile();
    void removeWhileWritingKeepsNothing();
    void aStoreGoneGetsNoAnswer();
};

void TestSecretStore::initTestCase() {
    // The address names a socket path that does not exist, so connecting to the session bus fails.
    // Unsetting DISPLAY removes the X display as another way a bus could be found.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/amarel-test-bus");
    qunsetenv("DISPLAY");
}

void TestSecretStore::fileStoreIsPrivate() {
    QTemporaryDir dir;
    // The data directory does not exist yet; the store must create it with mode 0700, which is
    // checked below.
    const QString path = dir.filePath(QStringLiteral("data/secrets.json"));
    FileSecretStore store(path);
    QVERIFY(!store.read(secretName));
    QVERIFY(store.write(secretName, secretValue));
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    QCOMPARE(unixPermissions(path), ownerReadWrite);
    QCOMPARE(unixPermissions(dir.filePath(QStringLiteral("data"))),
             ownerReadWrite | QFile::ExeOwner);
    QVERIFY(!store.isInKeyring());
    // Removing the only secret deletes the whole file rather than leaving an empty one behind.
    store.remove(secretName);
    QVERIFY(!store.read(secretName));
    QVERIFY(!QFile::exists(path));
}

void TestSecretStore::migrationFromPreferences() {
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
    prefs.setString(secretName, secretValue);
    MemorySecretStore store;
    // The store is empty and the preferences hold the string. The call returns it, copies it into
    // the store and deletes it from the preferences, and the reload shows the deletion is on disk
    // too.
    QCOMPARE(readSecretMigrating(store, prefs, secretName), std::optional<QString>(secretValue));
    QCOMPARE(store.items.value(secretName), secretValue);
    QVERIFY(!prefs.contains(secretName));
    QVERIFY(!Preferences(prefs.filePath()).contains(secretName));

    // A secret already in the store wins; what the preferences hold is left alone.
    prefs.setString(secretName, QStringLiteral("OLD"));
    QCOMPARE(readSecretMigrating(store, prefs, secretName), std::optional<QString>(secretValue));
    QVERIFY(prefs.contains(secretName));

    // A non-string left under the key is no secret.
    MemorySecretStore empty;
    // An integer stored under the secret's name is not taken, so with an empty store nothing is
    // returned.
    prefs.setInteger(secretName, 5);
    QVERIFY(!readSecretMigrating(empty, prefs, secretName));
}

void TestSecretStore::migrationKeepsPreferencesWhenTheStoreRefuses() {
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
    prefs.setString(secretName, secretValue);
    MemorySecretStore store;
    // With writes refused, the secret is still returned but left in the preferences, so it is
    // never missing from both places.
    store.failWrites = true;
    QCOMPARE(readSecretMigrating(store, prefs, secretName), std::optional<QString>(secretValue));
    QVERIFY(prefs.contains(secretName));
}

void TestSecretStore::withoutKeyringTheFileIsUsed() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    // The second argument is the fallback file, used when the keyring service cannot be reached,
    // as here.
    KeychainSecretStore store(QStringLiteral("amarel-test-nokeyring"), file);
    QVERIFY(!store.read(secretName));
    QVERIFY(store.write(secretName, secretValue));
    QVERIFY(!store.isInKeyring());
    QCOMPARE(unixPermissions(file), ownerReadWrite);
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    store.remove(secretName);
    QVERIFY(!store.read(secretName));
}

void TestSecretStore::writeLaterWithoutKeyringGoesToTheFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    KeychainSecretStore store(QStringLiteral("amarel-test-nokeyring"), file);
    std::optional<bool> answer;
    store.writeLater(secretName, secretValue, [&](bool stored) { answer = stored; });
    // The answer comes through the event loop; the value is there at once.
    QVERIFY(!answer);
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
    // The pending value is served without a failed read being recorded.
    QVERIFY(!store.lastReadFailed());
    // QTRY_VERIFY_WITH_TIMEOUT spins the event loop for up to ten seconds until the callback has
    // run.
    QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
    QCOMPARE(*answer, true);
    QVERIFY(!store.isInKeyring());
    // A separate FileSecretStore on the same path shows that the value reached the file itself.
    QCOMPARE(FileSecretStore(file).read(secretName), std::optional<QString>(secretValue));
    QCOMPARE(unixPermissions(file), ownerReadWrite);
    QCOMPARE(store.read(secretName), std::optional<QString>(secretValue));
}

void TestSecretStore::removeWhileWritingKeepsNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets.json"));
    KeychainSecretStore store(QStringLiteral("amarel-test-nokeyring"), file);
    std::optional<bool> answer;
    store.writeLater(secretName, secretValue, [&](bool stored) { answer = stored; });
    // Removal comes before the write is answered. After the callback the value must be neither in
    // memory nor in the file.
    store.remove(secretName);
    QVERIFY(!store.read(secretName));
    QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
    QVERIFY(!store.read(secretName));
    QVERIFY(!FileSecretStore(file).read(secretName));
}

void TestSecretStore::aStoreGoneGetsNoAnswer() {
    QTemporaryDir dir;
    bool gone = false;
    {
        KeychainSecretStore store(QStringLiteral("amarel-test-nokeyring"),
                                  dir.filePath(QStringLiteral("1.json")));
        // The callback captures a local that outlives the store, and the store is destroyed at the
        // closing brace before any answer arrives.
        store.writeLater(secretName, secretValue, [&](bool) { gone = true; });
    }
    // The keyring's jobs answer in order: once the next store's write is answered, the first
    // answer has come back too.
    KeychainSecretStore next(QStringLiteral("amarel-test-nokeyring"),
                             dir.filePath(QStringLiteral("2.json")));
    std::optional<bool> answer;
    next.writeLater(secretName, secretValue, [&](bool stored) { answer = stored; });
    QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
    QVERIFY(!gone);
    // The first store's write never reached its fallback file either.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("1.json"))));
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
