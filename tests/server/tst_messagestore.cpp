// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StoreBackends.h"

#include "platform/testing/VirtualClock.h"

#include <QRandomGenerator>

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace amarel;
using namespace amarel::testing;

namespace {
const QString kRoom = QStringLiteral("ABCD2345");
// Milliseconds in a day (24 × 3600 × 1000 = 86,400,000), so day offsets can be added to kNow.
constexpr qint64 kDay = 24LL * 3600 * 1000;
// Fixed "now" in milliseconds, passed explicitly to put, bind and touch, so ages such as kNow - 31
// * kDay are exact offsets and never depend on the wall clock.
constexpr qint64 kNow = 1'767'268'800'000;

// Returns the bodies as UTF-8 strings in the order fetch returned the rows, so one comparison
// checks both content and order.
QStringList bodies(const QList<MessageStore::Stored>& stored) {
    QStringList out;
    for (const MessageStore::Stored& s : stored)
        out.append(QString::fromUtf8(s.body));
    return out;
}
} // namespace

// Qt Test class whose slots each run once per backend row from initTestCase_data; init opens a
// fresh store in a new temporary directory, and cleanup drops both.
class TestMessageStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void keepsPerMemberInOrder();
    void survivesReopen();
    void duplicateIdKeptOnce();
    void removeOnlyTheRecipients();
    void fetchPagesAndSkipsOld();
    void roomLimits_data();
    void roomLimits();
    void filesAreOwnerOnly_data();
    void filesAreOwnerOnly();
    void pruneByAge();
    void bindings();
    void hostileTextIsData();
    void storeLimitAllRooms();
    void unpairedRoomGetsLittle();
    void acksWaitInOrder();
    void acksTakeStoreSpace_data();
    void acksTakeStoreSpace();
    void acksShareTheRoomsBytes();
    void refusedRowsLoggedOncePerMinute();
    void leaseIsExclusive();
    void unreachableDatabase();

private:
    QString backend() const;
    // Opens another store of the current backend on the same temporary directory. It serves as a
    // second store at the same time and as a reopen after close; init treats a null result as
    // failure and prints the error.
    std::unique_ptr<MessageStore> reopen(QString* error = nullptr) {
        return openStore(backend(), *m_dir, error);
    }
    QString m_backend;
    // Owned by the test: created in init, deleted in cleanup after m_store is reset, so the store
    // closes before its folder is removed.
    QTemporaryDir* m_dir = nullptr;
    std::unique_ptr<MessageStore> m_store;
    // The SQLite file sits one folder down; survivesReopen checks that folder for owner-only
    // permissions.
    QString path() const { return m_dir->filePath(QStringLiteral("sub/relay.sqlite")); }
};

// Every case runs against both stores.
void TestMessageStore::initTestCase_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    // This row is skipped in init when no PostgreSQL URL is configured.
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

QString TestMessageStore::backend() const {
    return m_backend;
}

void TestMessageStore::init() {
    {
        // QFETCH_GLOBAL declares a local named backend that would hide backend(); the braces end
        // it once it is copied into m_backend.
        QFETCH_GLOBAL(QString, backend);
        m_backend = backend;
    }
    if (backend() == QLatin1String("postgresql")) {
        if (postgresUrl().isEmpty())
            QSKIP(kNoPostgres);
        // The PostgreSQL database outlives each test, so it is emptied first; otherwise rows from
        // the previous case would change counts and limits.
        const QString error = resetPostgres();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // A new directory per case gives the SQLite store an empty file.
    m_dir = new QTemporaryDir;
    QString error;
    m_store = reopen(&error);
    QVERIFY2(m_store, qPrintable(error));
}

void TestMessageStore::cleanup() {
    // The store is reset before its directory is deleted.
    m_store.reset();
    delete m_dir;
    m_dir = nullptr;
}

void TestMessageStore::keepsPerMemberInOrder() {
    // Default limits, which these four small puts stay under.
    const MessageStore::Limits limits;
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), "one", kNow, limits).ok);
    QVERIFY(m_store->put(kRoom, 'a', QStringLiteral("2"), "for a", kNow, limits).ok);
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("3"), "three", kNow, limits).ok);
    QVERIFY(m_store->put(QStringLiteral("OTHER"), 'b', QStringLiteral("4"), "x", kNow, limits).ok);
    // fetch takes room, recipient, the sequence to continue after (0 for the start), a time floor
    // (0 for none) and a row cap. Only b's two messages in kRoom come back, in put order, not the
    // one for a or the one in OTHER.
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', 0, 0, 100)),
             (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
    QCOMPARE(bodies(m_store->fetch(kRoom, 'a', 0, 0, 100)), QStringList{QStringLiteral("for a")});
    QCOMPARE(m_store->count(kRoom, 'b'), 2);
}

void TestMessageStore::survivesReopen() {
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), "kept", kNow, {}).ok);
    QVERIFY(m_store->bind(kRoom, 'a', QByteArray(32, '\x01'), kNow));
    // The first store is closed before a second one opens the same place, so what is read back
    // comes from disk or the database.
    m_store->close();
    QVERIFY(!m_store->isOpen());
    const std::unique_ptr<MessageStore> reopened = reopen();
    QVERIFY(reopened);
    QCOMPARE(bodies(reopened->fetch(kRoom, 'b', 0, 0, 10)), QStringList{QStringLiteral("kept")});
    QCOMPARE(reopened->boundDigest(kRoom, 'a'), QByteArray(32, '\x01'));
    // Four bytes are counted: the body "kept". The 32-byte digest of the binding is not part of
    // the total.
    QCOMPARE(reopened->totalBytes(), 4);
    if (backend() == QLatin1String("sqlite"))
        QCOMPARE(QFileInfo(QFileInfo(path()).absolutePath()).permissions() & 0x0077, 0);
}

void TestMessageStore::duplicateIdKeptOnce() {
    // A duplicate is matched on room, recipient and id together. The second put still reports ok
    // but leaves the first body in place.
    QVERIFY(!m_store->put(kRoom, 'b', QStringLiteral("1"), "first", kNow, {}).duplicate);
    const MessageStore::PutResult again =
        m_store->put(kRoom, 'b', QStringLiteral("1"), "second", kNow, {});
    QVERIFY(again.ok);
    QVERIFY(again.duplicate);
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', 0, 0, 10)), QStringList{QStringLiteral("first")});
    // The same id for the other member is another message.
    QVERIFY(!m_store->put(kRoom, 'a', QStringLiteral("1"), "x", kNow, {}).duplicate);
}

void TestMessageStore::removeOnlyTheRecipients() {
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), "one", kNow, {}).ok);
    // remove only matches the exact room, recipient and id. Wrong member or wrong room gives
    // false, and a second remove of the same row also gives false.
    QVERIFY(!m_store->remove(kRoom, 'a', QStringLiteral("1")));
    QVERIFY(!m_store->remove(QStringLiteral("OTHER"), 'b', QStringLiteral("1")));
    QVERIFY(m_store->remove(kRoom, 'b', QStringLiteral("1")));
    QCOMPARE(m_store->count(kRoom, 'b'), 0);
    QVERIFY(!m_store->remove(kRoom, 'b', QStringLiteral("1")));
}

void TestMessageStore::fetchPagesAndSkipsOld() {
    // Message i is put at kNow + i days, so bodies, ids and times line up: "3" is at kNow + 3
    // days.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(
            m_store->put(kRoom, 'b', QString::number(i), QByteArray::number(i), kNow + i * kDay, {})
                .ok);
    }
    const QList<MessageStore::Stored> page = m_store->fetch(kRoom, 'b', 0, 0, 2);
    QCOMPARE(bodies(page), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // Passing the last sequence of a page continues after it: page one holds 0 and 1, page two
    // holds 2 and 3.
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', page.last().sequence, 0, 2)),
             (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // A time floor of kNow + 3 days keeps "3", whose time equals the floor, and "4".
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', 0, kNow + 3 * kDay, 10)),
             (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

void TestMessageStore::roomLimits_data() {
    QTest::addColumn<int>("maxMessages");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("refused");
    // Five messages of 10 bytes, alternating recipients b, a, b, a, b: the room counts both.
    // What was kept stays; a message that does not fit is refused.
    QTest::newRow("no limit hit") << 10 << qint64(1000) << QStringList{"0", "1", "2", "3", "4"}
                                  << 0;
    // Traced: with a count of 3, puts 0, 1 and 2 fit and 3 and 4 are refused (2). With 25 bytes,
    // 10 + 10 = 20 fits and a third would reach 30 (3 refused). With "both", the count of 1
    // decides (4 refused).
    QTest::newRow("count 3") << 3 << qint64(1000) << QStringList{"0", "1", "2"} << 2;
    QTest::newRow("bytes 25") << 10 << qint64(25) << QStringList{"0", "1"} << 3;
    QTest::newRow("both") << 1 << qint64(25) << QStringList{"0"} << 4;
}

void TestMessageStore::roomLimits() {
    QFETCH(int, maxMessages);
    QFETCH(qint64, maxBytes);
    QFETCH(QStringList, left);
    QFETCH(int, refused);
    MessageStore::Limits limits;
    limits.roomMaxMessages = maxMessages;
    limits.roomMaxBytes = maxBytes;
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        // Padding makes each body exactly 10 bytes so the byte limits above work out; trimmed()
        // strips it again when reading.
        const QByteArray body = QByteArray::number(i).leftJustified(10, ' ');
        // Odd i goes to 'a', even i to 'b'. A refused put adds 1 through !ok.
        total += !m_store->put(kRoom, i % 2 ? 'a' : 'b', QString::number(i), body, kNow, limits).ok;
    }
    QCOMPARE(total, refused);
    QStringList kept;
    for (char role : {'a', 'b'}) {
        for (const MessageStore::Stored& s : m_store->fetch(kRoom, role, 0, 0, 10))
            kept.append(QString::fromUtf8(s.body.trimmed()));
    }
    // Fetching a then b gives 1, 3, 0, 2, 4; sorting lets one list compare regardless of
    // recipient.
    kept.sort();
    QCOMPARE(kept, left);
    // Another room is not touched by this room's limits.
    QVERIFY(m_store->put(QStringLiteral("OTHER"), 'b', QStringLiteral("x"), "x", kNow, limits).ok);
    QCOMPARE(m_store->count(QStringLiteral("OTHER"), 'b'), 1);
}

void TestMessageStore::filesAreOwnerOnly_data() {
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("new file in an existing folder") << false;
    QTest::newRow("existing readable file") << true;
}

void TestMessageStore::filesAreOwnerOnly() {
    QFETCH(bool, fileExisted);
    if (backend() != QLatin1String("sqlite"))
        QSKIP("file modes concern the SQLite file only");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relay.sqlite"));
    // A umask of 022 would leave new files readable by group and others, so the store itself must
    // tighten them. The old mask is restored before any QVERIFY, which could return early and
    // leave it changed for later tests.
    const mode_t before = ::umask(022);
    if (fileExisted) {
        SqliteMessageStore first;
        QVERIFY(first.open(file));
        first.close();
        // The existing file is made group- and other-readable, so opening it must also narrow an
        // existing mode, not only a new one.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadOther | QFile::ReadGroup));
    }
    SqliteMessageStore store;
    const bool opened = store.open(file);
    // A write after opening; the loop below then expects the -wal and -shm companion files to
    // exist too and checks their modes.
    const bool kept = store.put(kRoom, 'b', QStringLiteral("1"), "secret", kNow, {}).ok;
    ::umask(before);
    QVERIFY(opened && kept);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString path = file + QLatin1String(suffix);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, 0);
    }
}

void TestMessageStore::pruneByAge() {
    // The cutoff below is kNow - 30 days: "old" at 31 days falls before it, "new" at 29 days
    // stays.
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("old"), "old", kNow - 31 * kDay, {}).ok);
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("new"), "new", kNow - 29 * kDay, {}).ok);
    // A member unseen for longer than the age limit is forgotten with what waits for it.
    QVERIFY(m_store->bind(QStringLiteral("GONE"), 'b', QByteArray(32, 'g'), kNow - 40 * kDay));
    QVERIFY(
        m_store->put(QStringLiteral("GONE"), 'b', QStringLiteral("x"), "x", kNow - kDay, {}).ok);
    // kRoom's member is bound as long ago as GONE's, but the touch at kNow - 1 day marks it as
    // recently seen, so its binding survives the prune.
    QVERIFY(m_store->bind(kRoom, 'b', QByteArray(32, 'k'), kNow - 40 * kDay));
    m_store->touch(kRoom, 'b', kNow - kDay);

    // The expected 2 is a count for this exact setup; changing what is put or bound above changes
    // it.
    QCOMPARE(m_store->pruneOlderThan(kNow - 30 * kDay), 2);
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', 0, 0, 10)), QStringList{QStringLiteral("new")});
    QCOMPARE(m_store->count(QStringLiteral("GONE"), 'b'), 0);
    QVERIFY(!m_store->boundDigest(QStringLiteral("GONE"), 'b'));
    QVERIFY(m_store->boundDigest(kRoom, 'b'));
}

void TestMessageStore::bindings() {
    QVERIFY(!m_store->boundDigest(kRoom, 'a'));
    // bind returns true only when it creates the binding; a second bind returns false and keeps
    // the first digest.
    QVERIFY(m_store->bind(kRoom, 'a', QByteArray(32, 'x'), kNow));
    // The first binding stays.
    QVERIFY(!m_store->bind(kRoom, 'a', QByteArray(32, 'y'), kNow));
    QCOMPARE(m_store->boundDigest(kRoom, 'a'), QByteArray(32, 'x'));
    QVERIFY(!m_store->boundDigest(kRoom, 'b'));
}

void TestMessageStore::hostileTextIsData() {
    // The room and id contain quotes and comment markers. They must be stored and matched as plain
    // values; kRoom's message still being there shows nothing else was removed.
    const QString room = QStringLiteral("x'); DROP TABLE messages; --");
    const QString id = QStringLiteral("\" OR 1=1 --");
    QVERIFY(m_store->put(room, 'b', id, "body", kNow, {}).ok);
    QVERIFY(m_store->bind(room, 'b', QByteArray(32, 'z'), kNow));
    QCOMPARE(m_store->count(room, 'b'), 1);
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), "safe", kNow, {}).ok);
    QVERIFY(m_store->remove(room, 'b', id));
    QCOMPARE(m_store->count(kRoom, 'b'), 1);
}

void TestMessageStore::storeLimitAllRooms() {
    MessageStore::Limits limits;
    // Traced: two 10-byte bodies make 20; a third would make 30 > 25, so it is refused with
    // storeFull and the total stays 20.
    limits.totalMaxBytes = 25;
    const QByteArray ten(10, 'x');
    QVERIFY(m_store->put(QStringLiteral("R1"), 'b', QStringLiteral("1"), ten, kNow, limits).ok);
    QVERIFY(m_store->put(QStringLiteral("R2"), 'b', QStringLiteral("1"), ten, kNow, limits).ok);
    const MessageStore::PutResult full =
        m_store->put(QStringLiteral("R3"), 'b', QStringLiteral("1"), ten, kNow, limits);
    QVERIFY(!full.ok);
    QCOMPARE(full.refusal, MessageStore::Refusal::storeFull);
    QCOMPARE(m_store->totalBytes(), 20);
    // Space given back by an acknowledgement is usable again.
    QVERIFY(m_store->remove(QStringLiteral("R1"), 'b', QStringLiteral("1")));
    QCOMPARE(m_store->totalBytes(), 10);
    QVERIFY(m_store->put(QStringLiteral("R3"), 'b', QStringLiteral("1"), ten, kNow, limits).ok);
}

void TestMessageStore::unpairedRoomGetsLittle() {
    MessageStore::Limits limits;
    // While 'b' has never bound, the room may hold 15 bytes: the first 10 fit, and the second
    // would make 20.
    limits.unpairedRoomMaxBytes = 15;
    const QByteArray ten(10, 'x');
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), ten, kNow, limits).ok);
    const MessageStore::PutResult refused =
        m_store->put(kRoom, 'b', QStringLiteral("2"), ten, kNow, limits);
    QCOMPARE(refused.refusal, MessageStore::Refusal::roomFull);
    // Once the recipient has connected, the room gets the full allowance.
    QVERIFY(m_store->bind(kRoom, 'b', QByteArray(32, 'b'), kNow));
    // After the bind the lower cap no longer applies, and the default room limit lets the second
    // message in.
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("2"), ten, kNow, limits).ok);
}

void TestMessageStore::acksWaitInOrder() {
    MessageStore::Limits three;
    // With a cap of three, n2, n1 and n3 fill a's list. The repeated n2 is reported as a duplicate
    // and adds nothing, and n4 is refused with roomFull.
    three.roomMaxMessages = 3;
    QVERIFY(m_store->keepAck(kRoom, 'a', QStringLiteral("n2"), kNow, three).ok);
    QVERIFY(m_store->keepAck(kRoom, 'a', QStringLiteral("n1"), kNow, three).ok);
    QVERIFY(
        m_store->keepAck(kRoom, 'a', QStringLiteral("n2"), kNow, three).duplicate); // one per id
    QVERIFY(m_store->keepAck(kRoom, 'a', QStringLiteral("n3"), kNow + 1, three).ok);
    QCOMPARE(m_store->keepAck(kRoom, 'a', QStringLiteral("n4"), kNow + 2, three).refusal,
             MessageStore::Refusal::roomFull);
    QVERIFY(m_store->keepAck(kRoom, 'b', QStringLiteral("x"), kNow, three).ok);
    // Ids come back as they were kept, even one that begins with what looks like a byte-order mark.
    const QString markFirst = QStringLiteral("\uFEFFx");
    QVERIFY(m_store->keepAck(kRoom, 'b', markFirst, kNow, three).ok);
    // takeAcks returns the ids in the order they were kept (n2 before n1), not sorted, and empties
    // the list, so a second call returns nothing.
    QCOMPARE(m_store->takeAcks(kRoom, 'a'), (QStringList{"n2", "n1", "n3"}));
    QCOMPARE(m_store->takeAcks(kRoom, 'a'), QStringList{});
    QCOMPARE(m_store->takeAcks(kRoom, 'b'), (QStringList{"x", markFirst}));
}

void TestMessageStore::acksTakeStoreSpace_data() {
    QTest::addColumn<bool>("reopenFirst");
    QTest::newRow("counted as kept") << false;
    QTest::newRow("counted again on opening") << true;
}

// A kept acknowledgement takes the bytes of its id, under the store's limit, until it is taken.
void TestMessageStore::acksTakeStoreSpace() {
    QFETCH(bool, reopenFirst);
    MessageStore::Limits limits;
    // Traced: a 10-character ack and a 10-byte message make 20; an 11-character ack would make 31
    // > 30, while a 10-character one makes exactly 30, and then even a 1-byte message is refused.
    limits.totalMaxBytes = 30;
    const QString ten = QStringLiteral("0123456789");
    QVERIFY(m_store->keepAck(QStringLiteral("R1"), 'b', ten, kNow, limits).ok);
    QVERIFY(m_store->put(QStringLiteral("R2"), 'b', QStringLiteral("m"), ten.toUtf8(), kNow, limits)
                .ok);
    QCOMPARE(
        m_store->keepAck(QStringLiteral("R3"), 'b', ten + QLatin1Char('a'), kNow, limits).refusal,
        MessageStore::Refusal::storeFull);
    QVERIFY(m_store->keepAck(QStringLiteral("R3"), 'b', ten, kNow, limits).ok);
    QCOMPARE(m_store->totalBytes(), 30);
    // Full: neither a message nor an acknowledgement fits.
    QCOMPARE(
        m_store->put(QStringLiteral("R4"), 'b', QStringLiteral("m"), "x", kNow, limits).refusal,
        MessageStore::Refusal::storeFull);
    if (reopenFirst) {
        // Reopening checks that the 30 bytes are counted again from what is kept, not only from
        // the running total of the earlier store.
        m_store = reopen();
        QVERIFY(m_store);
        QCOMPARE(m_store->totalBytes(), 30);
    }
    QCOMPARE(m_store->takeAcks(QStringLiteral("R1"), 'b'), QStringList{ten});
    // Taking R1's ack frees its 10 bytes (30 to 20), so the 1-byte message fits again.
    QCOMPARE(m_store->totalBytes(), 20);
    QVERIFY(m_store->put(QStringLiteral("R4"), 'b', QStringLiteral("m"), "x", kNow, limits).ok);
}

// A room's byte limit holds its kept messages and acknowledgements together.
void TestMessageStore::acksShareTheRoomsBytes() {
    MessageStore::Limits limits;
    limits.roomMaxBytes = 25;
    // Both members are bound so the lower cap for rooms whose recipient never connected does not
    // apply here.
    QVERIFY(m_store->bind(kRoom, 'a', QByteArray(32, 'a'), kNow));
    QVERIFY(m_store->bind(kRoom, 'b', QByteArray(32, 'b'), kNow));
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), QByteArray(10, 'x'), kNow, limits).ok);
    QVERIFY(m_store->keepAck(kRoom, 'a', QStringLiteral("0123456789"), kNow, limits).ok);
    // A 10-byte message and a 10-character ack make 20; one more of either kind would make 30 >
    // 25.
    QCOMPARE(m_store->keepAck(kRoom, 'a', QStringLiteral("abcdefghij"), kNow, limits).refusal,
             MessageStore::Refusal::roomFull);
    QCOMPARE(
        m_store->put(kRoom, 'b', QStringLiteral("2"), QByteArray(10, 'x'), kNow, limits).refusal,
        MessageStore::Refusal::roomFull);
    // Another room is not touched.
    QVERIFY(
        m_store->keepAck(QStringLiteral("OTHER"), 'a', QStringLiteral("abcdefghij"), kNow, limits)
            .ok);
    QCOMPARE(m_store->takeAcks(kRoom, 'a'), QStringList{QStringLiteral("0123456789")});
    QVERIFY(m_store->keepAck(kRoom, 'a', QStringLiteral("abcdefghij"), kNow, limits).ok);
}

namespace {
// Set only while collect is installed; warnings are appended here.
QStringList* g_lines = nullptr;
// Keeps warnings whose category starts with "amarel."; while it is installed, every other message
// is dropped rather than passed on.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_lines && type == QtWarningMsg && QByteArray(context.category).startsWith("amarel."))
        g_lines->append(text);
}
} // namespace

// A row the database will not take is logged at most once a minute, without the row's values.
void TestMessageStore::refusedRowsLoggedOncePerMinute() {
    if (backend() != QLatin1String("postgresql"))
        QSKIP("SQLite takes any row");
    // The store reads time from this clock, so the test can move it on by a minute without
    // waiting.
    VirtualClock clock;
    PostgresMessageStore store(clock);
    QVERIFY(store.open(postgresUrl()));
    // Too long for the database's index on ids, and not compressible: the relay never asks for
    // this.
    QByteArray noise(32 * 1024, Qt::Uninitialized);
    // Fills 32 KiB with random 32-bit words; toHex doubles it to 65,536 characters for the id.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()),
                                          noise.size() / 4);
    const QString id = QString::fromLatin1(noise.toHex());
    QStringList lines;
    g_lines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // Ten refusals within one minute must give one line; after the clock moves 60 seconds, one
    // more refusal gives a second line, which reports how many were refused and is expected to end
    // with the 10 count.
    for (int i = 0; i < 10; ++i)
        (void)store.keepAck(kRoom, 'a', id, kNow, {});
    const QStringList firstMinute = lines;
    clock.advanceSeconds(60);
    (void)store.keepAck(kRoom, 'a', id, kNow, {});
    qInstallMessageHandler(previous);
    g_lines = nullptr;
    QCOMPARE(firstMinute.size(), 1);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].endsWith(QLatin1String("10 times in the last minute")), qPrintable(lines[1]));
    for (const QString& line : std::as_const(lines))
        QVERIFY2(!line.contains(kRoom) && !line.contains(id.left(16)), qPrintable(line));
    // A refused row does not mark the store unreachable, and a normal ack is still kept
    // afterwards.
    QVERIFY(store.isReachable());
    QVERIFY(store.keepAck(kRoom, 'a', QStringLiteral("fine"), kNow, {}).ok);
}

void TestMessageStore::leaseIsExclusive() {
    const std::unique_ptr<MessageStore> other = reopen();
    QVERIFY(other);
    QVERIFY(m_store->takeLease(kRoom));
    // Taking a lease already held succeeds again.
    QVERIFY(m_store->takeLease(kRoom)); // held already
    if (backend() == QLatin1String("sqlite")) {
        // One relay per file: nobody to share the room with.
        QVERIFY(other->takeLease(kRoom));
        return;
    }
    // On PostgreSQL the lease is per room and exclusive: other is refused kRoom but gets OTHER,
    // and after releaseLease the lease moves to other.
    QVERIFY(!other->takeLease(kRoom));
    QVERIFY(other->takeLease(QStringLiteral("OTHER")));
    m_store->releaseLease(kRoom);
    QVERIFY(other->takeLease(kRoom));
    QVERIFY(!m_store->takeLease(kRoom));
    // The database gives a lease back by itself when the connection holding it dies.
    QCOMPARE(postgresAdmin("SELECT pg_terminate_backend(pid) FROM pg_locks"
                           " WHERE locktype = 'advisory' AND granted"),
             QString());
    // QTRY_VERIFY keeps retrying until the database has dropped the dead connection's lock.
    QTRY_VERIFY(m_store->takeLease(kRoom));
    // The store whose connection was ended reports that it is unreachable, and it cannot take a
    // lease.
    QVERIFY(!other->check());
    QVERIFY(!other->isReachable());
    QVERIFY(!other->takeLease(QStringLiteral("OTHER")));
}

void TestMessageStore::unreachableDatabase() {
    if (backend() == QLatin1String("sqlite"))
        QSKIP("an embedded file cannot become unreachable");
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("1"), "before", kNow, {}).ok);
    QVERIFY(m_store->takeLease(kRoom));
    QVERIFY(postgresControl(QStringLiteral("stop")));
    const MessageStore::PutResult failed =
        m_store->put(kRoom, 'b', QStringLiteral("2"), "during", kNow, {});
    // The database is started again before any QVERIFY, so a failing check cannot leave it stopped
    // for later cases.
    const bool started = postgresControl(QStringLiteral("start"));
    QVERIFY(started);
    QVERIFY(!failed.ok);
    QCOMPARE(failed.refusal, MessageStore::Refusal::failed);
    QVERIFY(!m_store->isReachable());
    // While unreachable, fetch returns nothing even though the row "before" exists.
    QVERIFY(m_store->fetch(kRoom, 'b', 0, 0, 10).isEmpty());
    QVERIFY(m_store->reconnect());
    QVERIFY(m_store->isReachable());
    // What was kept before is still there, and the lease was taken again.
    QCOMPARE(bodies(m_store->fetch(kRoom, 'b', 0, 0, 10)), QStringList{"before"});
    const std::unique_ptr<MessageStore> other = reopen();
    // After reconnect the lease on kRoom is held again, shown by a second store being refused it.
    QVERIFY(!other->takeLease(kRoom));
    QVERIFY(m_store->put(kRoom, 'b', QStringLiteral("2"), "after", kNow, {}).ok);
}

QTEST_APPLESS_MAIN(TestMessageStore)
#include "tst_messagestore.moc"
