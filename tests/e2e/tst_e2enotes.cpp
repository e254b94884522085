// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "E2EPair.h"
#include "core/Localized.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUuid>

using namespace amarel;
using namespace amarel::e2e;

namespace {

// Maps each note to its text, with "-" for a note that has none, so a whole history can be
// compared against a plain QStringList in one QCOMPARE.
QStringList texts(const QList<Note>& notes) {
    QStringList out;
    for (const Note& note : notes)
        out.append(note.text.value_or(QStringLiteral("-")));
    return out;
}

// Reads the side's saved notes as a JSON array. A file that cannot be opened gives an empty array,
// so a missing file counts as zero saved notes.
QJsonArray notesFile(const Side& side) {
    QFile file(side.notesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// std::all_of holds for an empty list, so callers first make sure the expected notes exist.
bool allHave(const QList<Note>& notes, Note::Status status) {
    return std::all_of(notes.begin(), notes.end(),
                       [&](const Note& note) { return note.status == status; });
}

} // namespace

// Text notes through the relay: kept while the partner is away, delivered in order once,
// acknowledged, and kept on the device up to the cap.
class TestE2ENotes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void notesSentWhileAwayArriveInOrder();
    void repeatedDeliveryIsAcknowledgedTwiceAndKeptOnce();
    void theNoteAfterTheCapDropsTheOldest();

private:
    // Started once for all test functions; each test builds a fresh Pair against its URL.
    RelayProcess m_relay;
};

void TestE2ENotes::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2ENotes::notesSentWhileAwayArriveInOrder() {
    Pair p(m_relay.url());
    QVERIFY(p.connectA());
    const QStringList sent{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    for (const QString& text : sent)
        p.a.model->notes().sendNote(text);
    QCOMPARE(texts(p.a.model->notes().all()), sent);
    // B is not connected yet, so "stored" means the relay kept each note, which also yields three
    // "stored" replies to A.
    QTRY_VERIFY_WITH_TIMEOUT(allHave(p.a.model->notes().all(), Note::Status::stored), 10000);
    QCOMPARE(p.a.tap->received(QStringLiteral("stored")).size(), 3);

    // B joins only now, so the three notes reach it from the relay's store, not live.
    QVERIFY(p.connectB());
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 3, 10000);
    QCOMPARE(texts(p.b.model->notes().all()), sent);
    // The order and the ids match across both sides, so the same notes arrived rather than copies
    // with new ids.
    for (qsizetype k = 0; k < 3; ++k) {
        QCOMPARE(p.b.model->notes().all()[k].id, p.a.model->notes().all()[k].id);
        QCOMPARE(p.b.model->notes().all()[k].status, Note::Status::received);
    }
    QCOMPARE(p.b.model->notes().unread(), 3);
    // A's notes turn delivered only after B acknowledges them.
    QTRY_VERIFY_WITH_TIMEOUT(allHave(p.a.model->notes().all(), Note::Status::delivered), 10000);
    QCOMPARE(p.b.tap->received(QStringLiteral("note")).size(), 3);
    QCOMPARE(notesFile(p.b).size(), 3);
}

void TestE2ENotes::repeatedDeliveryIsAcknowledgedTwiceAndKeptOnce() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    // The same note handed to the relay twice, as a sender does that saw no confirmation
    // (sealed, as its model would, while both encrypt).
    Msg note(QStringLiteral("note"));
    note.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    note.store = true;
    // Fractional seconds: 1'700'000'000.5 s becomes the 1700000000500 ms checked on B below.
    note.ts = 1'700'000'000.5;
    note.text = QStringLiteral("twice");
    const std::optional<Msg> wire = p.a.model->encryption().endToEnd().outgoing(note);
    QVERIFY(wire);
    QVERIFY(p.a.relay->send(*wire));
    // Sealed a second time instead of resending the first wire message, as a retrying sender
    // would.
    QVERIFY(p.a.relay->send(*p.a.model->encryption().endToEnd().outgoing(note)));

    // Counts only acks for this note's id, so acks for other messages cannot satisfy the wait.
    const auto acks = [&] {
        int count = 0;
        for (const Msg& ack : p.a.tap->received(QStringLiteral("ack")))
            count += ack.id == note.id ? 1 : 0;
        return count;
    };
    // B acknowledges each copy, but the checks that follow show it keeps the note once, counts it
    // unread once and plays one kiss.
    QTRY_COMPARE_WITH_TIMEOUT(acks(), 2, 10000);
    QCOMPARE(p.b.tap->received(QStringLiteral("note")).size(), 2);
    QCOMPARE(p.b.model->notes().all().size(), 1);
    QCOMPARE(p.b.model->notes().all().first().id, *note.id);
    QCOMPARE(p.b.model->notes().all().first().ts,
             QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000500), Qt::UTC));
    QCOMPARE(p.b.model->notes().unread(), 1);
    QCOMPARE(p.b.hapticsPlayed().count(QStringLiteral("kiss")), 1);
    QCOMPARE(notesFile(p.b).size(), 1);
}

void TestE2ENotes::theNoteAfterTheCapDropsTheOldest() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    // 201 notes against the cap of 200: "note 1" is dropped, so the oldest kept note is "note 2".
    for (int k = 1; k <= 201; ++k)
        p.a.model->notes().sendNote(QStringLiteral("note %1").arg(k));
    QCOMPARE(p.a.model->notes().all().size(), 200);
    QCOMPARE(p.a.model->notes().all().first().text,
             std::optional<QString>(QStringLiteral("note 2")));
    // All 201 notes cross the wire to B, even though B keeps only 200.
    QTRY_COMPARE_WITH_TIMEOUT(p.b.tap->received(QStringLiteral("note")).size(), 201, 20000);
    QCOMPARE(p.b.model->notes().all().size(), 200);
    QCOMPARE(p.b.model->notes().all().first().text,
             std::optional<QString>(QStringLiteral("note 2")));
    QCOMPARE(p.b.model->notes().all().last().text,
             std::optional<QString>(QStringLiteral("note 201")));
    QTRY_VERIFY_WITH_TIMEOUT(allHave(p.a.model->notes().all(), Note::Status::delivered), 20000);

    // The saved files on both sides hold the same trimmed window as the models.
    for (const Side* side : {&p.a, &p.b}) {
        const QJsonArray file = notesFile(*side);
        QCOMPARE(file.size(), 200);
        QCOMPARE(file.first()[QStringLiteral("text")].toString(), QStringLiteral("note 2"));
        QCOMPARE(file.last()[QStringLiteral("text")].toString(), QStringLiteral("note 201"));
    }
    // The saved status of the newest note follows the delivery acknowledgement.
    QCOMPARE(notesFile(p.a).last()[QStringLiteral("status")].toString(),
             QStringLiteral("delivered"));
}

QTEST_GUILESS_MAIN(TestE2ENotes)
#include "tst_e2enotes.moc"
