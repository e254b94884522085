// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConnectedModel.h"
#include "TestPrinters.h"
#include "audio/testing/AudioEngineProbe.h"
#include "core/Localized.h"
#include "protocol/AudioFrame.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

// Registering the status enum lets it serve as a QTest data column, as in status_data.
Q_DECLARE_METATYPE(amarel::Note::Status)

namespace amarel {
// QTest finds this overload in the enum's namespace and uses it to print a mismatched status in
// QCOMPARE. The string is copied with qstrdup because QTest frees it after printing.
inline char* toString(Note::Status status) {
    return qstrdup(qPrintable(Note::rawValue(status)));
}
} // namespace amarel

namespace {

// An own text note with a fixed UTC time and the given status. The text defaults to "x".
Note ownNote(const QString& id, Note::Status status, const QString& text = QStringLiteral("x")) {
    Note note;
    note.id = id;
    note.fromMe = true;
    note.text = text;
    note.ts = QDateTime(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC);
    note.status = status;
    return note;
}

// Creates the directory first so that the open succeeds before any model exists. The file is
// written in the store's own encoding, so the next model loads it as its history.
void writeNotesFile(const ModelFixture& f, const QList<Note>& notes) {
    QDir().mkpath(QFileInfo(f.notesPath()).path());
    QFile file(f.notesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(NoteStore::encode(notes));
}

// Both a missing file and one the store cannot decode give an empty list, so callers cannot tell
// these two cases apart.
QList<Note> notesFile(const ModelFixture& f) {
    QFile file(f.notesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return NoteStore::decode(file.readAll()).value_or(QList<Note>());
}

// A voice note's audio: one mu-law frame of 0.1 s at 8 kHz.
QByteArray voiceFrame() {
    return AudioFrame::pack(2, 0, QList<QByteArray>(5, QByteArray(160, char(0x90))));
}

// extra is inserted verbatim after the id, so it must begin with a comma. For example,
// noteJson("P1", ",\"text\":\"hi\"") gives {"t":"note","id":"P1","text":"hi"}. Both values go in
// through a single arg call, so a "%" in the id is not read again as a placeholder.
QByteArray noteJson(const QString& id, const QString& extra = QString()) {
    return QStringLiteral(R"({"t":"note","id":"%1"%2})").arg(id, extra).toUtf8();
}

// Milliseconds since the epoch divided by 1000 keeps the fraction: 250 ms past a whole second
// gives .25.
double unixSeconds(const QDateTime& t) {
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// Text and voice notes: sending, the history and its file, delivery states, re-sending on
// every connection, reception with acknowledgement, notifications and the unread count.
class TestNotes : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed because the toast and notification texts are compared with
    // localized strings.
    void initTestCase() { installTranslations(); }

    void sendNote_data();
    void sendNote();
    void the201stNoteDropsTheOldest();
    void unreadableFileIsKeptAside();
    void status_data();
    void status();
    void pendingNotesGoOutOnEveryConnection();
    void pendingNotesGoOutWhenThePartnerComesOnline_data();
    void pendingNotesGoOutWhenThePartnerComesOnline();
    void duplicateDeliveryIsStoredOnce();
    void receivedTextIsBounded_data();
    void receivedTextIsBounded();
    void unsavedNoteIsNotAcknowledged_data();
    void unsavedNoteIsNotAcknowledged();
    void receivedTime_data();
    void receivedTime();
    void notification_data();
    void notification();
    void unreadOnlyWhileTheNotesScreenIsHidden();
    void voice_data();
    void voice();
    void ownVoiceNoteMessage();
};

void TestNotes::sendNote_data() {
    // typed is what the user entered, kept is the note text that goes out, and rest is what
    // sendNote returns for the draft.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // null: nothing is sent
    QTest::addColumn<QString>("rest"); // what the draft keeps
    const QString long600 = QString(600, QChar(u'a'));
    const QString thumb = QStringLiteral("👍🏽"); // one character, four UTF-16 units
    // One character of 25 bytes: 327 of them fill the 8 KiB a partner keeps of a note.
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    // Whitespace alone sends nothing and leaves the draft exactly as typed.
    QTest::newRow("blank") << QStringLiteral("  \n\t  ") << QString() << QStringLiteral("  \n\t  ");
    QTest::newRow("empty") << QString() << QString() << QString();
    // Surrounding whitespace, newlines and tabs included, is trimmed from the sent text, and the
    // draft empties.
    QTest::newRow("trimmed") << QStringLiteral("\n  hello there \t\n") << "hello there"
                             << "";
    // The limit is 500 characters: of 600, the first 500 go out and the remaining 100 stay in the
    // draft.
    QTest::newRow("600 characters")
        << long600 << QString(500, QChar(u'a')) << QString(100, QChar(u'a'));
    // The thumb counts as one character although it takes four UTF-16 units, so 499 + 1 reaches
    // exactly 500 and the cut falls after it, never inside it.
    QTest::newRow("emoji at the cut")
        << QString(499, QChar(u'b')) + thumb + QString(100, QChar(u'c'))
        << QString(499, QChar(u'b')) + thumb << QString(100, QChar(u'c'));
    QTest::newRow("500 emoji kept whole")
        << thumb.repeated(510) << thumb.repeated(500) << thumb.repeated(10);
    // 327 × 25 = 8175 bytes fits within 8192, but 328 × 25 = 8200 does not. The byte limit
    // therefore cuts at 327 of the 400, leaving 73.
    QTest::newRow("8 KiB before 500 characters")
        << family.repeated(400) << family.repeated(327) << family.repeated(73);
}

void TestNotes::sendNote() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ConnectedModel c;
    QVERIFY(c.start());
    // The clock is moved 250 ms past a whole second so that the wire time carries a fraction,
    // which is checked at the end.
    c.f.clock.advance(Milliseconds(250)); // a time with a fraction of a second
    QFETCH(QString, rest);
    QSignalSpy changed(&c.model().notes(), &Notes::notesChanged);
    QCOMPARE(c.model().notes().sendNote(typed), rest);
    QVERIFY(c.settle());
    // over is true only when something is sent and something is left: true for 600 characters,
    // false for the trimmed and blank rows.
    QCOMPARE(Notes::noteDraft(typed).over, !rest.isEmpty() && !kept.isNull());

    // When nothing is kept, nothing may change at all: no note, no notesChanged, no outgoing note
    // message and no notes file created.
    if (kept.isNull()) {
        QVERIFY(c.model().notes().all().isEmpty());
        QCOMPARE(changed.count(), 0);
        QVERIFY(c.sent(QStringLiteral("note")).isEmpty());
        QVERIFY(!QFile::exists(c.f.notesPath()));
        return;
    }
    QCOMPARE(c.model().notes().all().size(), 1);
    const Note note = c.model().notes().all().first();
    // The generated id must have the wire format; on failure the id is printed.
    QVERIFY2(ConnectedModel::isWireId(note.id), qPrintable(note.id));
    QVERIFY(note.fromMe);
    QCOMPARE(note.text, std::optional<QString>(kept));
    QCOMPARE(note.ts, c.f.clock.now());
    QCOMPARE(note.status, Note::Status::sending);
    QVERIFY(!note.voice && !note.seconds);
    // The note is saved before this check, and the file holds exactly this one note.
    QCOMPARE(notesFile(c.f), QList<Note>{note});

    const QList<Msg> sent = c.sent(QStringLiteral("note"));
    QCOMPARE(sent.size(), 1);
    Msg expected(QStringLiteral("note"));
    expected.id = note.id;
    // Own notes go out with store set and the send time in seconds, here with a .25 fraction.
    expected.store = true;
    expected.ts = unixSeconds(c.f.clock.now());
    expected.text = kept;
    QCOMPARE(sent.first(), expected);
    QCOMPARE(*sent.first().ts - std::floor(*sent.first().ts), 0.25);
}

void TestNotes::the201stNoteDropsTheOldest() {
    ConnectedModel c;
    QList<Note> stored;
    // N0 to N199 fill the history to its 200-note limit before the model loads them.
    for (int k = 0; k < 200; ++k)
        stored.append(ownNote(QStringLiteral("N%1").arg(k), Note::Status::delivered));
    writeNotesFile(c.f, stored);
    QCOMPARE(c.f.make().notes().all().size(), 200);

    // The send works without a started connection. The oldest note, N0, leaves and the file is
    // rewritten to match memory, so its first note is now N1.
    c.model().notes().sendNote(QStringLiteral("the newest"));
    QCOMPARE(c.model().notes().all().size(), 200);
    QCOMPARE(c.model().notes().all().first().id, QStringLiteral("N1"));
    QCOMPARE(c.model().notes().all().last().text,
             std::optional<QString>(QStringLiteral("the newest")));
    const QList<Note> inFile = notesFile(c.f);
    QCOMPARE(inFile.size(), 200);
    QCOMPARE(inFile, c.model().notes().all());
}

void TestNotes::unreadableFileIsKeptAside() {
    ConnectedModel c;
    QDir().mkpath(QFileInfo(c.f.notesPath()).path());
    // A note without a status makes the whole file unreadable, so the model starts with an empty
    // history.
    const QByteArray broken = R"([{"id":"A","fromMe":true,"ts":1}])"; // no status
    {
        QFile file(c.f.notesPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    QVERIFY(c.f.make().notes().all().isEmpty());
    // After the send, the notes file holds only the new note. The unreadable bytes survive
    // unchanged in exactly one file whose name begins with notes.json.unreadable-.
    c.model().notes().sendNote(QStringLiteral("after"));
    QCOMPARE(notesFile(c.f).size(), 1);

    const QStringList aside = QDir(QFileInfo(c.f.notesPath()).path())
                                  .entryList({QStringLiteral("notes.json.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(QDir(QFileInfo(c.f.notesPath()).path()).filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), broken);
}

void TestNotes::status_data() {
    // A second word picks the id: "other" sends UNKNOWN, "none" omits the id, and no word uses the
    // sent note's own id.
    QTest::addColumn<QStringList>("replies"); // what arrives, in order: "ack", "stored", ...
    QTest::addColumn<Note::Status>("status");
    QTest::newRow("nothing") << QStringList() << Note::Status::sending;
    QTest::newRow("stored") << QStringList{"stored"} << Note::Status::stored;
    // ack means delivered. A stored arriving after an ack does not move the note back, as the
    // "stored after ack" row shows.
    QTest::newRow("ack") << QStringList{"ack"} << Note::Status::delivered;
    QTest::newRow("stored then ack") << QStringList{"stored", "ack"} << Note::Status::delivered;
    QTest::newRow("stored after ack") << QStringList{"ack", "stored"} << Note::Status::delivered;
    QTest::newRow("ack for another id") << QStringList{"ack other"} << Note::Status::sending;
    QTest::newRow("ack without id") << QStringList{"ack none"} << Note::Status::sending;
    QTest::newRow("stored without id") << QStringList{"stored none"} << Note::Status::sending;
}

void TestNotes::status() {
    QFETCH(QStringList, replies);
    QFETCH(Note::Status, status);
    ConnectedModel c;
    QVERIFY(c.start());
    c.model().notes().sendNote(QStringLiteral("hi"));
    const QString id = c.model().notes().all().first().id;
    // The file's encoding before any reply, used below to show that replies which match nothing
    // cause no write.
    const QByteArray before = NoteStore::encode(notesFile(c.f));
    QSignalSpy changed(&c.model().notes(), &Notes::notesChanged);
    for (const QString& reply : replies) {
        const QStringList parts = reply.split(u' ');
        const QString which = parts.value(1);
        const QString idPart = which == QLatin1String("none") ? QString()
                               : which == QLatin1String("other")
                                   ? QStringLiteral(R"(,"id":"UNKNOWN")")
                                   : QStringLiteral(R"(,"id":"%1")").arg(id);
        c.send(QStringLiteral(R"({"t":"%1"%2})").arg(parts.first(), idPart).toUtf8());
    }
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 1);
    QCOMPARE(c.model().notes().all().first().status, status);
    QCOMPARE(notesFile(c.f).first().status, status);
    // A note still sending after the replies must have raised no notesChanged and left the file
    // byte for byte unchanged.
    if (status == Note::Status::sending) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(NoteStore::encode(notesFile(c.f)), before);
    }
}

void TestNotes::pendingNotesGoOutOnEveryConnection() {
    ConnectedModel c;
    Note voice = ownNote(QStringLiteral("V"), Note::Status::sending);
    voice.text.reset();
    voice.voice = voiceFrame();
    voice.seconds = 0.1;
    Note received = ownNote(QStringLiteral("R"), Note::Status::received);
    received.fromMe = false;
    // Of these six, only A, C and V are own notes still sending. S is stored, D is delivered and R
    // is the partner's, so those three are never re-sent.
    writeNotesFile(c.f, {ownNote(QStringLiteral("A"), Note::Status::sending),
                         ownNote(QStringLiteral("S"), Note::Status::stored),
                         ownNote(QStringLiteral("D"), Note::Status::delivered), received,
                         ownNote(QStringLiteral("C"), Note::Status::sending), voice});
    QVERIFY(c.start());
    QVERIFY(c.settle());

    // Collects the ids of note and voice messages sent from the given index of the relay's texts,
    // in order, leaving out ids that begin with SETTLE-.
    auto pendingIds = [&c](qsizetype from) {
        QStringList ids;
        for (qsizetype k = from; k < c.relay.texts.size(); ++k) {
            const auto msg = Msg::decode(c.relay.texts.at(k).toUtf8());
            if (msg && (msg->t == QLatin1String("note") || msg->t == QLatin1String("voice")) &&
                !msg->id->startsWith(QLatin1String("SETTLE-")))
                ids.append(msg->id.value_or(QString()));
        }
        return ids;
    };
    // Pending notes go out in history order as soon as the connection starts, each once.
    QCOMPARE(pendingIds(0), (QStringList{"A", "C", "V"}));
    const QList<Msg> voices = c.sent(QStringLiteral("voice"));
    QCOMPARE(voices.size(), 1);
    // The voice note travels as a voice message: its bytes in Base64, its length as dur, store
    // set, and no text.
    QCOMPARE(voices.first().data,
             std::optional<QString>(QString::fromLatin1(voiceFrame().toBase64())));
    QCOMPARE(voices.first().dur, std::optional<double>(0.1));
    QCOMPARE(voices.first().store, std::optional<bool>(true));
    QVERIFY(!voices.first().text);
    // Sending alone changes no status.
    QCOMPARE(c.model().notes().all().first().status, Note::Status::sending);

    // The relay keeps one; the next connection re-sends only the others.
    c.send(R"({"t":"stored","id":"C"})");
    QVERIFY(c.settle());
    // The mark and socket count are taken before the close, so only the new connection's messages
    // and socket are counted below.
    const qsizetype mark = c.relay.texts.size();
    const qsizetype sockets = c.relay.sockets.size();
    c.relay.last()->close();
    QTRY_COMPARE_WITH_TIMEOUT(c.model().pairing().link(), LinkState::Connecting, 10000);
    c.f.clock.advance(Milliseconds(1000)); // the first reconnection back-off
    QTRY_COMPARE_WITH_TIMEOUT(c.relay.sockets.size(), sockets + 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(c.model().pairing().link(), LinkState::Waiting, 10000);
    QVERIFY(c.settle());
    // C is not re-sent because the relay's stored reply already moved it out of sending.
    QCOMPARE(pendingIds(mark), (QStringList{"A", "V"}));
}

void TestNotes::pendingNotesGoOutWhenThePartnerComesOnline_data() {
    QTest::addColumn<bool>("wasOnline");
    QTest::addColumn<QStringList>("resent");
    QTest::newRow("comes online") << false << QStringList{"A"};
    QTest::newRow("already online") << true << QStringList{};
}

void TestNotes::pendingNotesGoOutWhenThePartnerComesOnline() {
    QFETCH(bool, wasOnline);
    QFETCH(QStringList, resent);
    ConnectedModel c;
    writeNotesFile(c.f, {ownNote(QStringLiteral("A"), Note::Status::sending),
                         ownNote(QStringLiteral("S"), Note::Status::stored)});
    QVERIFY(c.start());
    // The welcome tells whether the partner is online. If it is already online, a presence of
    // online re-sends nothing; if it was offline, the same presence re-sends the sending note A
    // but never the stored S.
    c.send(wasOnline ? R"({"t":"welcome","partnerOnline":true})"
                     : R"({"t":"welcome","partnerOnline":false})");
    QVERIFY(c.settle());
    // Messages sent at start and after the welcome come before the mark and are not counted.
    const qsizetype mark = c.relay.texts.size();
    c.send(R"({"t":"presence","online":true})");
    QVERIFY(c.settle());
    QStringList ids;
    for (const Msg& msg : c.sent(QStringLiteral("note"), mark))
        ids.append(msg.id.value_or(QString()));
    QCOMPARE(ids, resent);
}

void TestNotes::receivedTextIsBounded_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // U+0301 is a combining mark, two bytes in UTF-8, that joins the character before it.
    const QString acute(1, QChar(0x0301)); // two bytes of UTF-8
    QTest::newRow("600 characters") << QString(600, QChar(u'a')) << QString(500, QChar(u'a'));
    QTest::newRow("500 characters kept") << QString(500, QChar(u'a')) << QString(500, QChar(u'a'));
    // 500 characters of 21 bytes: whole characters within 8 KiB (390 × 21 = 8190 bytes).
    const QString heavy = "x" + acute.repeated(10);
    QTest::newRow("500 heavy characters") << heavy.repeated(500) << heavy.repeated(390);
    // A single character too long to fit is cut inside its marks, not dropped: "a" plus 4095 marks
    // is 1 + 8190 = 8191 bytes, and one more mark would make 8193.
    QTest::newRow("one character of 100000 marks")
        << "a" + acute.repeated(100000) << "a" + acute.repeated(4095);
}

void TestNotes::receivedTextIsBounded() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    ConnectedModel c;
    QVERIFY(c.start());
    const QJsonObject msg{{"t", "note"}, {"id", "T1"}, {"text", text}};
    c.send(QJsonDocument(msg).toJson(QJsonDocument::Compact));
    QVERIFY(c.settle());
    // An over-long note is still acknowledged once and saved with only the part that was kept.
    QCOMPARE(c.ackCount(QStringLiteral("T1")), 1);
    QCOMPARE(c.model().notes().all().size(), 1);
    QCOMPARE(c.model().notes().all().first().text, std::optional<QString>(kept));
    QCOMPARE(notesFile(c.f), c.model().notes().all());
}

void TestNotes::unsavedNoteIsNotAcknowledged_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    const QString data = QString::fromLatin1(voiceFrame().toBase64());
    QTest::newRow("text") << noteJson(QStringLiteral("U1"), R"(,"text":"one")")
                          << noteJson(QStringLiteral("U2"), R"(,"text":"two")");
    QTest::newRow("voice")
        << QStringLiteral(R"({"t":"voice","id":"U1","data":"%1"})").arg(data).toUtf8()
        << QStringLiteral(R"({"t":"voice","id":"U2","data":"%1"})").arg(data).toUtf8();
}

void TestNotes::unsavedNoteIsNotAcknowledged() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    ConnectedModel c;
    QVERIFY(c.start());
    // A directory where the file belongs: every save fails.
    QVERIFY(QDir().mkpath(c.f.notesPath()));
    QSignalSpy toasts(&c.model(), &AppModel::toastChanged);
    c.send(first);
    c.send(second);
    QVERIFY(c.settle());
    QCOMPARE(c.ackCount(QStringLiteral("U1")), 0);
    QCOMPARE(c.ackCount(QStringLiteral("U2")), 0);
    // Both notes stay in memory even though neither was saved or acknowledged. Both failures
    // together give a single toast change.
    QCOMPARE(c.model().notes().all().size(), 2); // shown for this run
    QCOMPARE(c.model().toast(), localized("toast.notesNotSaved"));
    QCOMPARE(toasts.count(), 1); // told once

    // Delivered again while saving still fails: still kept once, still not acknowledged.
    c.send(first);
    QVERIFY(c.settle());
    QCOMPARE(c.ackCount(QStringLiteral("U1")), 0);
    QCOMPARE(c.model().notes().all().size(), 2);

    // Once the file can be written, the next delivery is saved and acknowledged.
    QVERIFY(QDir(c.f.notesPath()).removeRecursively());
    c.send(first);
    QVERIFY(c.settle());
    // Once saving works, the redelivery is acknowledged once and the file is written with every
    // note held in memory.
    QCOMPARE(c.ackCount(QStringLiteral("U1")), 1);
    QCOMPARE(notesFile(c.f), c.model().notes().all());
}

void TestNotes::duplicateDeliveryIsStoredOnce() {
    ConnectedModel c;
    QVERIFY(c.start());
    // The same note is delivered twice and kept once. Each delivery is acknowledged, so the ack
    // count is 2, while the unread count, the haptic pattern and the file count the note only
    // once.
    const QByteArray json = noteJson(QStringLiteral("P1"), R"(,"text":"hi","store":true)");
    c.send(json);
    c.send(json);
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 1);
    QCOMPARE(c.model().notes().all().first().status, Note::Status::received);
    QCOMPARE(c.model().notes().all().first().fromMe, false);
    QCOMPARE(c.model().notes().all().first().text, std::optional<QString>(QStringLiteral("hi")));
    QCOMPARE(c.model().notes().unread(), 1);
    QCOMPARE(c.f.hapticEngine->played,
             QList<HapticPattern>{Haptics::events(Haptics::Pattern::kiss)});
    QCOMPARE(c.ackCount(QStringLiteral("P1")), 2);
    QCOMPARE(notesFile(c.f).size(), 1);

    // An own note's id coming back is acknowledged, not added.
    c.model().notes().sendNote(QStringLiteral("mine"));
    const QString own = c.model().notes().all().last().id;
    // An echo of the own note's id, with no text, is acknowledged once and leaves the history at
    // two notes.
    c.send(noteJson(own));
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 2);
    QCOMPARE(c.ackCount(own), 1);

    // Without an id nothing happens.
    c.send(R"({"t":"note","text":"lost"})");
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 2);
}

void TestNotes::receivedTime_data() {
    QTest::addColumn<QString>("ts"); // the JSON number, empty for none
    QTest::addColumn<bool>("sendersTime");
    QTest::newRow("none") << QString() << false;
    QTest::newRow("sender's time") << "1767225600.5" << true;
    QTest::newRow("integer") << "1767225600" << true;
    // 1e300 seconds cannot be kept as a time, so the receiver's clock is used instead, as when ts
    // is absent.
    QTest::newRow("too far to keep") << "1e300" << false;
}

void TestNotes::receivedTime() {
    QFETCH(QString, ts);
    QFETCH(bool, sendersTime);
    ConnectedModel c;
    QVERIFY(c.start());
    // The receiver's clock is moved 1234 ms so that its time differs from any sender's time.
    c.f.clock.advance(Milliseconds(1234));
    c.send(noteJson(QStringLiteral("T"), ts.isEmpty() ? QString() : ",\"ts\":" + ts));
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 1);
    const QDateTime expected =
        sendersTime
            ? QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ts.toDouble() * 1000)), Qt::UTC)
            : c.f.clock.now();
    QCOMPARE(c.model().notes().all().first().ts, expected);
    // A note without text is kept with its text present but empty.
    QCOMPARE(c.model().notes().all().first().text, std::optional<QString>(QString()));
    // The file can be read back: the history survives the partner's odd time.
    QCOMPARE(notesFile(c.f), c.model().notes().all());
}

void TestNotes::notification_data() {
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("partnerName");
    QTest::addColumn<QByteArray>("json");
    // A null title means no notification is expected. The voice row expects a fixed voice-note
    // body.
    QTest::addColumn<QString>("title"); // null: no notification
    QTest::addColumn<QString>("body");
    const QByteArray text = noteJson(QStringLiteral("N"), R"(,"text":"see you")");
    const QByteArray voice = QStringLiteral(R"({"t":"voice","id":"V","dur":0.1,"data":"%1"})")
                                 .arg(QString::fromLatin1(voiceFrame().toBase64()))
                                 .toUtf8();
    QTest::newRow("foreground") << false << "Ada" << text << QString() << QString();
    QTest::newRow("background text") << true << "Ada" << text << "Ada"
                                     << "see you";
    // With no partner name stored, the title falls back to the word Partner.
    QTest::newRow("background, no name") << true << "" << text << "Partner"
                                         << "see you";
    QTest::newRow("background, no text") << true << "Ada" << noteJson(QStringLiteral("E")) << "Ada"
                                         << "";
    QTest::newRow("background voice")
        << true << "Ada" << voice << "Ada" << QStringLiteral("\U0001F399\uFE0F Voice note");
    QTest::newRow("foreground voice") << false << "Ada" << voice << QString() << QString();
}

void TestNotes::notification() {
    QFETCH(bool, background);
    QFETCH(QString, partnerName);
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QFETCH(QString, body);
    ConnectedModel c;
    // The name is stored only when the row gives one, so the empty row starts with no partnerName
    // preference.
    if (!partnerName.isEmpty())
        c.f.setStoredPreferences({{"partnerName", partnerName}});
    QVERIFY(c.start());
    // The app is sent to the background before the note arrives. In the foreground, the note is
    // kept but posts nothing.
    if (background)
        c.model().scenePhaseChanged(ScenePhase::background);
    c.send(json);
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().all().size(), 1);
    if (title.isNull()) {
        QVERIFY(c.f.notifications.posted().isEmpty());
        return;
    }
    QCOMPARE(c.f.notifications.posted().size(), 1);
    const FakeNotifications::Shown shown = c.f.notifications.posted().first();
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.body, body);
    // Each posted notification's identifier must parse as a UUID.
    QVERIFY(!QUuid::fromString(shown.identifier).isNull());
}

void TestNotes::unreadOnlyWhileTheNotesScreenIsHidden() {
    ConnectedModel c;
    QVERIFY(c.start());
    QSignalSpy unread(&c.model().notes(), &Notes::unreadChanged);
    // While the notes screen is visible, an arriving note neither counts as unread nor signals a
    // change.
    c.model().notes().setVisible(true);
    c.send(noteJson(QStringLiteral("1")));
    QVERIFY(c.settle());
    QCOMPARE(c.model().notes().unread(), 0);
    QCOMPARE(unread.count(), 0);
    c.model().notes().setVisible(false);
    c.send(noteJson(QStringLiteral("2")));
    c.send(noteJson(QStringLiteral("3")));
    QVERIFY(c.settle());
    // Once the screen is hidden, notes 2 and 3 count, so unread is 2. The note that arrived while
    // it was visible is kept but never counted.
    QCOMPARE(c.model().notes().unread(), 2);
    QCOMPARE(c.model().notes().all().size(), 3);
}

void TestNotes::voice_data() {
    QTest::addColumn<bool>("speakerOn");
    QTest::addColumn<QString>("fields");  // after the id
    // A null kept array means the voice note must be dropped; otherwise it gives the exact bytes
    // the note must hold.
    QTest::addColumn<QByteArray>("kept"); // the note's voice; null: not kept
    const auto withData = [](const QByteArray& voice, const QString& more = QString()) {
        return more + R"(,"data":")" + QString::fromLatin1(voice.toBase64()) + "\"";
    };
    // Two-byte Opus packets of 20 ms each: a few bytes on the wire for a long decoding.
    const auto tinyOpus = [](int packets) {
        // Each packet lasts 20 ms: 1500 packets give 30 s and are kept, 2000 give 40 s and are
        // dropped. Both rows claim dur 0.1, so the packets, not the stated length, decide.
        return AudioFrame::pack(1, 0, QList<QByteArray>(packets, QByteArray("\x08\x00", 2)));
    };
    const QString dur = QStringLiteral(R"(,"dur":0.1)");
    QTest::newRow("speaker on") << true << withData(voiceFrame(), dur) << voiceFrame();
    QTest::newRow("speaker off") << false << withData(voiceFrame(), dur) << voiceFrame();
    // Without dur the note is still kept, but its seconds stay unset.
    QTest::newRow("no duration") << true << withData(voiceFrame()) << voiceFrame();
    // Data that is not valid Base64, is not Latin-1, or is absent drops the note.
    QTest::newRow("bad Base64") << true << R"(,"dur":1,"data":"not*base64!")" << QByteArray();
    QTest::newRow("not Latin-1") << true << R"(,"dur":1,"data":"QUJD€")" << QByteArray();
    QTest::newRow("no data") << true << R"(,"dur":1)" << QByteArray();
    QTest::newRow("30 s") << true << withData(tinyOpus(1500), dur) << tinyOpus(1500);
    QTest::newRow("longer than any note") << true << withData(tinyOpus(2000), dur) << QByteArray();
    QTest::newRow("longer, speaker off") << false << withData(tinyOpus(2000), dur) << QByteArray();
}

void TestNotes::voice() {
    QFETCH(bool, speakerOn);
    QFETCH(QString, fields);
    QFETCH(QByteArray, kept);
    ConnectedModel c;
    // The speaker preference is stored before start so that the model reads it as it is made.
    c.f.setStoredPreferences({{"speaker", speakerOn}});
    QVERIFY(c.start());
    c.f.audio->setProfile(AudioEngine::Profile::listen);
    QVERIFY(c.f.audioDevice->isRunning());
    // The queue starts empty, so any queued frames afterwards come from this voice note.
    QCOMPARE(AudioEngineProbe::queuedFrames(*c.f.audio), 0);

    c.send(QStringLiteral(R"({"t":"voice","id":"VN","ts":1767225600%1})").arg(fields).toUtf8());
    QVERIFY(c.settle());
    // Every delivery is acknowledged once, including the ones that are dropped.
    QCOMPARE(c.ackCount(QStringLiteral("VN")), 1);
    QCOMPARE(c.model().notes().all().size(), kept.isNull() ? 0 : 1);
    // A kept voice note counts as unread even when the speaker on plays it.
    QCOMPARE(c.model().notes().unread(), kept.isNull() ? 0 : 1);
    // Audio is queued only when the note is kept and the speaker is on. Voice notes never play a
    // haptic pattern.
    QCOMPARE(AudioEngineProbe::queuedFrames(*c.f.audio) > 0, !kept.isNull() && speakerOn);
    QVERIFY(c.f.hapticEngine->played.isEmpty());
    if (kept.isNull())
        return;
    const Note note = c.model().notes().all().first();
    QCOMPARE(note.voice, std::optional<QByteArray>(kept));
    QVERIFY(!note.text);
    QCOMPARE(note.status, Note::Status::received);
    QCOMPARE(note.seconds.has_value(), fields.contains(QLatin1String("dur")));
    QCOMPARE(notesFile(c.f), c.model().notes().all());
}

void TestNotes::ownVoiceNoteMessage() {
    // A recorded note's message as the re-sending builds it: type, data and length.
    ConnectedModel c;
    Note voice = ownNote(QStringLiteral("OV"), Note::Status::sending);
    voice.text.reset();
    voice.voice = QByteArray("\xA1\x02\x00\x00", 4);
    voice.seconds = 2.5;
    // 1767225600750 ms becomes the wire time 1767225600.75 seconds.
    voice.ts = QDateTime::fromMSecsSinceEpoch(1767225600750, Qt::UTC);
    writeNotesFile(c.f, {voice});
    QVERIFY(c.start());
    QVERIFY(c.settle());
    Msg expected(QStringLiteral("voice"));
    expected.id = QStringLiteral("OV");
    expected.store = true;
    expected.ts = 1767225600.75;
    // data is the Base64 of the four stored bytes, and dur is the stored 2.5 seconds.
    expected.data = QStringLiteral("oQIAAA==");
    expected.dur = 2.5;
    // Exactly one voice message goes out at start, for the single sending note.
    QCOMPARE(c.sent(QStringLiteral("voice")), QList<Msg>{expected});
}

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
