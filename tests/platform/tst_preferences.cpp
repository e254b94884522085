// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Preferences.h"
#include "platform/Profile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace amarel;

// Checks Preferences, a key-value store kept in a JSON file, and Profile, which derives a
// profile's directories and keychain service name. Each test builds a fresh Preferences on a file
// in a QTemporaryDir and checks either typed reads or how every setter writes the file. The
// unreadable-file tests separate two outcomes. Bad content is moved aside and then replaced. When
// the file can neither be opened nor moved aside, the instance works in memory only and never
// writes.
class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void typedReads_data();
    void typedReads();
    void typesSurviveAReload();
    void everyChangeIsOnDisk();
    void unreadableFileIsMovedAside();
    void failedWriteKeepsTheOldFile();
    void fileThatCannotBeReadIsNeverWritten_data();
    void fileThatCannotBeReadIsNeverWritten();
    void profileDirectories();
};

void TestPreferences::typedReads_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("asString"); // invalid: absent
    QTest::addColumn<QVariant>("asBoolean");
    QTest::addColumn<QVariant>("asInteger");

    // Each row stores one JSON value under "k" and lists which typed readers accept it. A value is
    // read only as its own JSON type, so the quoted "false" is no boolean and the quoted "24000"
    // is no integer.
    QTest::newRow("boolean") << QByteArray("true") << QVariant() << QVariant(true) << QVariant();
    QTest::newRow("string false") << QByteArray("\"false\"") << QVariant(QStringLiteral("false"))
                                  << QVariant() << QVariant();
    QTest::newRow("integer") << QByteArray("24000") << QVariant() << QVariant()
                             << QVariant(qint64(24000));
    // A number with an integral value counts as an integer however it is spelled: 32000.0 reads as
    // 32000, while 24000.5 below reads as no integer at all.
    QTest::newRow("integral double")
        << QByteArray("32000.0") << QVariant() << QVariant() << QVariant(qint64(32000));
    QTest::newRow("fraction") << QByteArray("24000.5") << QVariant() << QVariant() << QVariant();
    QTest::newRow("string number")
        << QByteArray("\"24000\"") << QVariant(QStringLiteral("24000")) << QVariant() << QVariant();
    // Null and an array are still present keys, yet none of the three typed readers returns
    // anything for them.
    QTest::newRow("null") << QByteArray("null") << QVariant() << QVariant() << QVariant();
    QTest::newRow("array") << QByteArray("[1]") << QVariant() << QVariant() << QVariant();
}

void TestPreferences::typedReads() {
    QFETCH(QByteArray, json);
    QFETCH(QVariant, asString);
    QFETCH(QVariant, asBoolean);
    QFETCH(QVariant, asInteger);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every row becomes a one-key document such as {"k": 24000.5}, so only the value differs from
    // row to row.
    file.write("{\"k\": " + json + "}");
    file.close();

    const Preferences prefs(path);
    // contains is expected to be true for every row, null included, so presence is separate from
    // whether any typed read succeeds.
    QVERIFY(prefs.contains(QStringLiteral("k")));
    const auto s = prefs.string(QStringLiteral("k"));
    QCOMPARE(s.has_value(), asString.isValid());
    if (s)
        QCOMPARE(*s, asString.toString());
    const auto b = prefs.boolean(QStringLiteral("k"));
    QCOMPARE(b.has_value(), asBoolean.isValid());
    if (b)
        QCOMPARE(*b, asBoolean.toBool());
    // flag folds the optional boolean into a plain bool. It is true only for a stored JSON true,
    // and false for a stored false, a wrong type or an absent key.
    QCOMPARE(prefs.flag(QStringLiteral("k")), asBoolean.isValid() && asBoolean.toBool());
    const auto i = prefs.integer(QStringLiteral("k"));
    QCOMPARE(i.has_value(), asInteger.isValid());
    if (i)
        QCOMPARE(*i, asInteger.toLongLong());
    QVERIFY(!prefs.string(QStringLiteral("absent")));
    QVERIFY(!prefs.flag(QStringLiteral("absent")));
}

void TestPreferences::typesSurviveAReload() {
    QTemporaryDir dir;
    // The sub directory does not exist yet, so the reload below finds the values only if writing
    // creates the missing parent.
    const QString path = dir.filePath(QStringLiteral("sub/preferences.json"));
    {
        // The inner scope destroys this instance before a second one reads the same file, so every
        // value checked below comes from disk, not from memory.
        Preferences prefs(path);
        prefs.setBoolean(QStringLiteral("speaker"), false);
        prefs.setString(QStringLiteral("smart"), QStringLiteral("false"));
        prefs.setInteger(QStringLiteral("bitrate"), 16000);
        prefs.setString(QStringLiteral("bgListen"), QStringLiteral("true"));
        prefs.setString(QStringLiteral("name"), QStringLiteral("Zoë 🙂"));
        // Removing a key that was set earlier in the same run must also reach the file; bgListen
        // is checked as absent after the reload.
        prefs.remove(QStringLiteral("bgListen"));
    }
    const Preferences prefs(path);
    QCOMPARE(prefs.boolean(QStringLiteral("speaker")), std::optional<bool>(false));
    // The string "false" saved with setString stays a string across the reload and never turns
    // into a boolean.
    QVERIFY(!prefs.boolean(QStringLiteral("smart")));
    QCOMPARE(prefs.string(QStringLiteral("smart")),
             std::optional<QString>(QStringLiteral("false")));
    QCOMPARE(prefs.integer(QStringLiteral("bitrate")), std::optional<qint64>(16000));
    QVERIFY(!prefs.contains(QStringLiteral("bgListen")));
    // The non-ASCII name with an emoji checks that text survives the write and read round trip
    // unchanged.
    QCOMPARE(prefs.string(QStringLiteral("name")),
             std::optional<QString>(QStringLiteral("Zoë 🙂")));
}

void TestPreferences::everyChangeIsOnDisk() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    Preferences prefs(path);
    // Constructing on a missing file neither creates it nor writes anything; the file appears only
    // with the first change.
    QVERIFY(!QFile::exists(path));
    // No explicit save call follows, so the setter itself must write the whole document out before
    // returning.
    prefs.setString(QStringLiteral("code"), QStringLiteral("ABCD2345"));
    QVERIFY(prefs.lastWriteSucceeded());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject onDisk = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(onDisk.value(QStringLiteral("code")).toString(), QStringLiteral("ABCD2345"));
    // QSaveFile leaves no temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("preferences.json")});
}

void TestPreferences::unreadableFileIsMovedAside() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Cut-off JSON that cannot be parsed stands for a damaged preferences file.
    file.write("{\"code\": \"ABCD");
    file.close();

    Preferences prefs(path);
    // The bad content is not merged in: the instance starts empty.
    QVERIFY(!prefs.contains(QStringLiteral("code")));
    QVERIFY(!prefs.movedAsidePath().isEmpty());
    QFile aside(prefs.movedAsidePath());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("{\"code\": \"ABCD"));
    prefs.setString(QStringLiteral("name"), QStringLiteral("x"));
    // A later successful write creates a new preferences file and leaves the moved-aside copy in
    // place.
    QVERIFY(QFile::exists(prefs.movedAsidePath()));
}

void TestPreferences::failedWriteKeepsTheOldFile() {
    // The test relies on a directory without write permission refusing new files, and the root
    // user is not held to that.
    if (geteuid() == 0)
        QSKIP("root writes into read-only directories");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    Preferences prefs(path);
    prefs.setString(QStringLiteral("name"), QStringLiteral("old"));
    // With the directory read-only for its owner, no new file can be created next to the target,
    // so the next write must fail as a whole.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    prefs.setString(QStringLiteral("name"), QStringLiteral("new"));
    QVERIFY(!prefs.lastWriteSucceeded());
    // Write permission is restored before the reload, and before QTemporaryDir removes the tree on
    // destruction.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A fresh instance reads the disk, which shows that the first value survived the failed write.
    QCOMPARE(Preferences(path).string(QStringLiteral("name")),
             std::optional<QString>(QStringLiteral("old")));
}

void TestPreferences::fileThatCannotBeReadIsNeverWritten_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("cannot be opened") << "open";
    QTest::newRow("bad content, cannot be moved aside") << "aside";
}

void TestPreferences::fileThatCannotBeReadIsNeverWritten() {
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    const QByteArray content = "{\"code\": \"ABCD";
    if (fault == QLatin1String("open")) {
        // A directory where the file belongs: it exists but cannot be opened, even by root.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/kept")));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Non-empty directories under every name it could be moved to in the next seconds.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The names follow the pattern path plus ".unreadable-" plus the UTC time as
        // yyyyMMddThhmmss. The moved-aside target must use this same pattern for the collision to
        // happen.
        for (int k = 0; k < 5; ++k)
            QVERIFY(QDir().mkpath(path + QStringLiteral(".unreadable-") +
                                  now.addSecs(k).toString(QStringLiteral("yyyyMMddThhmmss")) +
                                  QStringLiteral("/x")));
    }

    Preferences prefs(path);
    // In both faults the file exists but yields no values. Since it could not be moved aside
    // either, unreadable reports it.
    QVERIFY(prefs.unreadable());
    QVERIFY(prefs.movedAsidePath().isEmpty());
    // This run works on its own values, in memory only.
    prefs.setString(QStringLiteral("name"), QStringLiteral("x"));
    QCOMPARE(prefs.string(QStringLiteral("name")), std::optional<QString>(QStringLiteral("x")));
    // The change stays in memory and lastWriteSucceeded turns false, so a file whose contents were
    // never read is not replaced.
    QVERIFY(!prefs.lastWriteSucceeded());
    if (fault == QLatin1String("open")) {
        // The directory at the file's path and its kept subdirectory are left untouched.
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFile::exists(path + QStringLiteral("/kept")));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void TestPreferences::profileDirectories() {
    QTemporaryDir dir;
    const Profile profile = Profile::inDirectory(dir.filePath(QStringLiteral("one")));
    // inDirectory places configuration and data in the config and data subdirectories of the given
    // root.
    QCOMPARE(profile.configDir(), dir.filePath(QStringLiteral("one/config")));
    QCOMPARE(profile.dataDir(), dir.filePath(QStringLiteral("one/data")));
    QCOMPARE(profile.preferencesPath(),
             dir.filePath(QStringLiteral("one/config/preferences.json")));
    QVERIFY(profile.ensureDirectories());
    // ensureDirectories creates the directories, and the data directory must grant no read
    // permission to group or others.
    QCOMPARE(QFileInfo(profile.dataDir()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    const Profile other = Profile::inDirectory(dir.filePath(QStringLiteral("two")));
    // Profiles in different directories get different keychain service names, so their secrets do
    // not mix.
    QVERIFY(profile.keychainService() != other.keychainService());
    // The standard profile has no directory of its own and uses the plain amarel service name.
    QVERIFY(Profile::standard().directory().isEmpty());
    QCOMPARE(Profile::standard().keychainService(), QStringLiteral("amarel"));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
