// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/NoteStore.h"
#include "core/ReceivedIds.h"
#include "platform/testing/VirtualClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

// Qt Test runs each private slot as one test; a slot ending in _data fills a table of rows, and
// the slot of the same name without the suffix runs once per row.
class TestNoteStore : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void fileFormat();
    void referenceDate();
    void keptFromTalkReadsBothWays();
    void unreadable_data();
    void unreadable();
    void missingFileIsEmpty();
    void receivedIdsKeepTheNewestAcrossStarts();
};

// A note from this side with voice bytes and a duration but no text; its timestamp ends in 125 ms,
// so a round trip also checks that fractions of a second survive.
static Note voiceNote() {
    Note n;
    n.id = QStringLiteral("5B1F0C0E-8E0A-4C44-9E0B-6C1A2B3C4D5E");
    n.fromMe = true;
    n.ts = QDateTime::fromMSecsSinceEpoch(1765876543125, Qt::UTC);
    n.status = Note::Status::stored;
    n.voice = QByteArray::fromHex("A1020000000301FF80");
    n.seconds = 2.25;
    return n;
}

// A received note with text only; the accented letter and the emoji check that non-ASCII text
// survives encoding, and the missing voice leaves its JSON object without a voice key.
static Note textNote() {
    Note n;
    n.id = QStringLiteral("0A0B0C0D-0000-4000-8000-000000000009");
    n.fromMe = false;
    n.text = QStringLiteral("olá 👋");
    n.ts = QDateTime::fromMSecsSinceEpoch(1765876600000, Qt::UTC);
    n.status = Note::Status::received;
    return n;
}

void TestNoteStore::roundTrip() {
    QTemporaryDir dir;
    VirtualClock clock;
    // "sub/dir" does not yet exist inside the fresh temporary directory, so save can only return
    // true here if it creates the missing directories.
    NoteStore store(dir.filePath("sub/dir"), clock);
    const QList<Note> notes{voiceNote(), textNote()};
    QVERIFY(store.save(notes));
    // Comparing lists uses Note's equality, so every field, voice bytes and seconds included, must
    // read back as written.
    QCOMPARE(store.load(), notes);
}

// Checks the JSON layout straight from encode, without touching the disk.
void TestNoteStore::fileFormat() {
    const QJsonArray array =
        QJsonDocument::fromJson(NoteStore::encode({voiceNote(), textNote()})).array();
    const QJsonObject voice = array.at(0).toObject();
    QStringList keys = voice.keys();
    keys.sort();
    // Exactly six keys: unset text writes no "text" key, and a false keptFromTalk writes no flag.
    QCOMPARE(keys, (QStringList{"fromMe", "id", "seconds", "status", "ts", "voice"}));
    // The status is written by its name, not as a number.
    QCOMPARE(voice.value("status").toString(), QStringLiteral("stored"));
    // The voice bytes are written as a base64 string.
    QCOMPARE(voice.value("voice").toString(), QStringLiteral("oQIAAAADAf+A"));
    // 1765876543.125 s after 1970 is 787569343.125 s after 2001.
    QCOMPARE(voice.value("ts").toDouble(), 787569343.125);
    // A note without voice omits the key instead of writing null or an empty string.
    QCOMPARE(array.at(1).toObject().keys().contains("voice"), false);
    QCOMPARE(array.at(1).toObject().value("text").toString(), QStringLiteral("olá 👋"));
}

void TestNoteStore::referenceDate() {
    const auto notes = NoteStore::decode(R"([{"id":"x","fromMe":true,"ts":0,"status":"sending"}])");
    QVERIFY(notes);
    // A ts of 0 is the reference date itself, so ts counts seconds from 2001-01-01 UTC.
    QCOMPARE(notes->first().ts, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    // A missing "text" key decodes to nullopt, not to an empty string.
    QCOMPARE(notes->first().text, std::nullopt);
}

// A note kept from the partner's live talk says so in its file; files written before there
// was such a flag read as they did, and the flag is only written where it is set.
void TestNoteStore::keptFromTalkReadsBothWays() {
    Note kept = voiceNote();
    kept.fromMe = false;
    kept.status = Note::Status::received;
    kept.keptFromTalk = true;
    const QByteArray json = NoteStore::encode({kept, voiceNote()});
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    // A set flag is written as JSON true.
    QCOMPARE(array.at(0).toObject().value("keptFromTalk"), QJsonValue(true));
    QVERIFY(!array.at(1).toObject().contains("keptFromTalk"));
    const auto decoded = NoteStore::decode(json);
    QVERIFY(decoded);
    // Decoding gives back both notes unchanged, so the flag round-trips whether it is set or not.
    QCOMPARE(*decoded, (QList<Note>{kept, voiceNote()}));

    // An object without the key, as older files have it, decodes with the flag false.
    const auto older = NoteStore::decode(
        R"([{"id":"v","fromMe":false,"ts":1,"status":"received","voice":"oQIAAA==","seconds":1}])");
    QVERIFY(older);
    QVERIFY(!older->first().keptFromTalk);
}

// Each row is file content that load must reject; in "missing status" the first object is valid,
// showing that a single bad object fails the whole array.
void TestNoteStore::unreadable_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not json") << QByteArray("{{{");
    QTest::newRow("object, not array") << QByteArray(R"({"id":"x"})");
    QTest::newRow("missing status") << QByteArray(
        R"([{"id":"a","fromMe":true,"ts":1,"status":"sending"},{"id":"b","fromMe":true,"ts":1}])");
    QTest::newRow("unknown status")
        << QByteArray(R"([{"id":"a","fromMe":true,"ts":1,"status":"lost"}])");
    QTest::newRow("ts as string") << QByteArray(
        R"([{"id":"a","fromMe":true,"ts":"1","status":"stored"}])");
    QTest::newRow("voice not base64")
        << QByteArray(R"([{"id":"a","fromMe":true,"ts":1,"status":"stored","voice":"!!"}])");
    QTest::newRow("kept flag as string") << QByteArray(
        R"([{"id":"a","fromMe":false,"ts":1,"status":"received","keptFromTalk":"yes"}])");
    QTest::newRow("text as number")
        << QByteArray(R"([{"id":"a","fromMe":true,"ts":1,"status":"stored","text":5}])");
}

// One bad object makes the whole history start empty, and the file is kept aside, not
// overwritten by the next save.
void TestNoteStore::unreadable() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    VirtualClock clock;
    NoteStore store(dir.path(), clock);
    {
        QFile f(store.filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes of the row are written straight to the store's own file before any load.
        f.write(content);
    }
    QVERIFY(store.load().isEmpty());
    QVERIFY(!store.movedAsidePath().isEmpty());
    // The moved-aside file keeps the store's file name followed by ".unreadable-" and a suffix.
    QVERIFY(store.movedAsidePath().startsWith(store.filePath() + ".unreadable-"));
    // The save writes a fresh file at filePath, while the moved-aside copy still holds the
    // rejected bytes unchanged.
    QVERIFY(store.save({textNote()}));
    QFile aside(store.movedAsidePath());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), content);
    QCOMPARE(store.load(), QList<Note>{textNote()});
}

void TestNoteStore::missingFileIsEmpty() {
    QTemporaryDir dir;
    // This store is made without passing a clock.
    NoteStore store(dir.path());
    QVERIFY(store.load().isEmpty());
    // With no file there was nothing to move aside, so movedAsidePath stays empty.
    QVERIFY(store.movedAsidePath().isEmpty());
}

// The ids of received notes: bounded, the oldest forgotten first, read back at the next start
// from the file beside the notes, gone after clearing.
void TestNoteStore::receivedIdsKeepTheNewestAcrossStarts() {
    QTemporaryDir dir;
    const QString notesFile = dir.filePath(QStringLiteral("data/notes.json"));
    constexpr int capacity = 5;
    // ReceivedIds is given the notes file's path; its own "received.json" sits in the same
    // directory, as checked further down.
    ReceivedIds ids(notesFile, capacity);
    ids.load();
    QVERIFY(!ids.contains(QStringLiteral("id-0")));
    // k runs from 0 to capacity inclusive, so 6 ids are remembered for 5 places, and id-0, the
    // oldest, is dropped; each remember returns true.
    for (int k = 0; k <= capacity; ++k)
        QVERIFY(ids.remember(QStringLiteral("id-%1").arg(k)));
    // One known already takes no place.
    QVERIFY(ids.remember(QStringLiteral("id-3")));
    QCOMPARE(ids.size(), capacity);

    // A second instance reads what the first one wrote, so every remember is written to the file.
    ReceivedIds again(notesFile, capacity);
    again.load();
    QCOMPARE(again.size(), capacity);
    // What is left is id-1 to id-5.
    QVERIFY(!again.contains(QStringLiteral("id-0")));
    QVERIFY(again.contains(QStringLiteral("id-1")));
    QVERIFY(again.contains(QStringLiteral("id-%1").arg(capacity)));
    // A file with more than the bound is cut to its newest.
    ReceivedIds smaller(notesFile, 2);
    // With a bound of 2 only the two newest survive: id-5 stays and id-1 goes.
    smaller.load();
    QCOMPARE(smaller.size(), 2);
    QVERIFY(smaller.contains(QStringLiteral("id-%1").arg(capacity)));
    QVERIFY(!smaller.contains(QStringLiteral("id-1")));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/received.json"))));

    // Clearing one instance also empties the file, since a fresh instance then loads nothing.
    again.clear();
    QVERIFY(!again.contains(QStringLiteral("id-1")));
    ReceivedIds cleared(notesFile, capacity);
    cleared.load();
    QCOMPARE(cleared.size(), 0);
}

QTEST_GUILESS_MAIN(TestNoteStore)
#include "tst_notestore.moc"
