// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the notes screen shows of a note (meta line, voice length), playing voice notes from it,
// the playback speed preference, and the partner's voice notes not yet played on this device.
#include "ModelFixture.h"
#include "TestPrinters.h"
#include "audio/MuLawCodec.h"
#include "core/Localized.h"
#include "core/NoteText.h"
#include "protocol/AudioFrame.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>

using namespace amarel;

namespace {

// Packs the given number of identical 320-byte packets into one AudioFrame, to serve as a voice
// note's audio.
QByteArray voiceNote(int packets) {
    return AudioFrame::pack(2, 0, QList<QByteArray>(packets, QByteArray(320, char(0x90))));
}

// A partner's voice message as the relay would deliver it: 50 packed packets in Base64 under data,
// with a stated length of 1 second.
Msg voiceMessage(const QString& id) {
    Msg msg(MsgType::voice);
    msg.id = id;
    msg.data = QString::fromLatin1(voiceNote(50).toBase64());
    msg.dur = 1.0;
    return msg;
}

// Reads a whole file. A file that cannot be opened gives an empty array, so a missing notes file
// compares unequal to any non-empty encoding.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestNotePlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // TZ is set to UTC so that the notes' UTC times format as the same clock time in the meta
        // and spoken texts, as 12:00 below.
        qputenv("TZ", "UTC");
        installTranslations();
    }
    void metaText_data();
    void metaText();
    void spokenText_data();
    void spokenText();
    void lengthSeconds_data();
    void lengthSeconds();
    void unplayedKeptOnThisDeviceOnly();
    void playedOnArrivalHasNoDot();
    void unplayableNoteGivesTheToast();
    void speedIsAPreference();
};

void TestNotePlay::metaText_data() {
    QTest::addColumn<bool>("fromMe");
    QTest::addColumn<Note::Status>("status");
    QTest::addColumn<QString>("expected");
    // The meta line is the time without seconds (12:00:41 shows as 12:00). Own notes still sending
    // or stored add a status word, delivered ones add a delivered mark, and received notes, own or
    // not, show the time alone.
    QTest::newRow("sending") << true << Note::Status::sending << u"12:00 \u00B7 Sending"_qs;
    QTest::newRow("stored") << true << Note::Status::stored << u"12:00 \u00B7 Saved for later"_qs;
    QTest::newRow("delivered") << true << Note::Status::delivered << u"12:00 \u2713\u2713"_qs;
    QTest::newRow("own received") << true << Note::Status::received << u"12:00"_qs;
    QTest::newRow("partner's") << false << Note::Status::received << u"12:00"_qs;
}

void TestNotePlay::metaText() {
    QFETCH(bool, fromMe);
    QFETCH(Note::Status, status);
    QFETCH(QString, expected);
    Note note;
    note.fromMe = fromMe;
    note.status = status;
    note.ts = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 41), Qt::UTC);
    QCOMPARE(noteMetaText(note, QLocale::c()), expected);
}

void TestNotePlay::spokenText_data() {
    QTest::addColumn<bool>("fromMe");
    QTest::addColumn<Note::Status>("status");
    QTest::addColumn<std::optional<double>>("voiceSeconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // An empty optional makes a row a text note; a set value makes it a voice note of that many
    // seconds.
    const std::optional<double> text;
    QTest::newRow("own, delivered")
        << true << Note::Status::delivered << text << u"hi"_qs << u"Ada, 12:00, delivered: hi"_qs;
    QTest::newRow("own, sending") << true << Note::Status::sending << text << u"hi"_qs
                                  << u"Ada, 12:00, sending: hi"_qs;
    QTest::newRow("own, stored") << true << Note::Status::stored << text << u"hi"_qs
                                 << u"Ada, 12:00, saved for later: hi"_qs;
    QTest::newRow("partner's") << false << Note::Status::received << text << u"hi"_qs
                               << u"Bo, 12:00: hi"_qs;
    // 4.6 seconds is spoken as 5 seconds, so the length is rounded, not cut.
    QTest::newRow("partner's voice") << false << Note::Status::received << std::optional(4.6)
                                     << QString() << u"Bo, 12:00: voice note, 5 seconds"_qs;
    // Placeholders in the note's own text are the partner's words, not the format's.
    QTest::newRow("placeholders kept") << false << Note::Status::received << text
                                       << u"100%1 %2 %3"_qs << u"Bo, 12:00: 100%1 %2 %3"_qs;
}

void TestNotePlay::spokenText() {
    QFETCH(bool, fromMe);
    QFETCH(Note::Status, status);
    QFETCH(std::optional<double>, voiceSeconds);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Note note;
    note.fromMe = fromMe;
    note.status = status;
    note.ts = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 41), Qt::UTC);
    // A voice note gets placeholder bytes and its length but no text, so its spoken form can only
    // come from the length.
    if (voiceSeconds) {
        note.voice = QByteArray("frame");
        note.seconds = voiceSeconds;
    } else {
        note.text = text;
    }
    // The name passed is the sender's: Ada for own notes, Bo for the partner's, and each expected
    // text begins with that name.
    QCOMPARE(noteSpokenText(note, fromMe ? u"Ada"_qs : u"Bo"_qs, QLocale::c()), expected);
}

void TestNotePlay::lengthSeconds_data() {
    QTest::addColumn<std::optional<double>>("seconds");
    QTest::addColumn<int>("shown");
    // Rounding goes to the nearest whole second with .5 going up: 2.4 gives 2, 2.5 gives 3 and
    // 0.49 gives 0. A missing, NaN or infinite length shows as 0.
    QTest::newRow("2.4") << std::optional(2.4) << 2;
    QTest::newRow("2.5") << std::optional(2.5) << 3;
    QTest::newRow("0.49") << std::optional(0.49) << 0;
    QTest::newRow("absent") << std::optional<double>() << 0;
    QTest::newRow("not a number") << std::optional(std::nan("")) << 0;
    QTest::newRow("infinite") << std::optional(std::numeric_limits<double>::infinity()) << 0;
}

void TestNotePlay::lengthSeconds() {
    QFETCH(std::optional<double>, seconds);
    QFETCH(int, shown);
    QCOMPARE(noteLengthSeconds(seconds), shown);
}

void TestNotePlay::unplayedKeptOnThisDeviceOnly() {
    ModelFixture f;
    // With the speaker off, a voice note is not played on arrival and so is marked unplayed. The
    // listen profile lets playback start later.
    f.make().settings().setSpeakerOn(false);
    f.audio->setProfile(AudioEngine::Profile::listen);
    f.model->relayReceived(voiceMessage(QStringLiteral("v1")));
    QVERIFY(f.model->notes().isUnplayed(QStringLiteral("v1")));
    // The notes file keeps its format: exactly what the store writes for these notes.
    QCOMPARE(fileBytes(f.notesPath()), NoteStore::encode(f.model->notes().all()));

    // Remembered across a restart.
    f.model.reset();
    f.make();
    QVERIFY(f.model->notes().isUnplayed(QStringLiteral("v1")));

    // The listen profile is set again before toggling, so playback can start on the re-created
    // model.
    f.audio->setProfile(AudioEngine::Profile::listen);
    // The first toggle starts playback and clears the unplayed mark at once. The second toggle
    // stops it, leaving nothing playing, and the cleared mark also survives the next restart.
    f.model->notes().toggleNote(QStringLiteral("v1"));
    QCOMPARE(f.model->notes().playing(), QStringLiteral("v1"));
    QVERIFY(!f.model->notes().isUnplayed(QStringLiteral("v1")));
    f.model->notes().toggleNote(QStringLiteral("v1"));
    QCOMPARE(f.model->notes().playing(), QString());
    f.model.reset();
    f.make();
    QVERIFY(!f.model->notes().isUnplayed(QStringLiteral("v1")));

    // Unpairing forgets them with the notes.
    f.model->settings().setSpeakerOn(false);
    f.model->relayReceived(voiceMessage(QStringLiteral("v2")));
    QVERIFY(f.model->notes().isUnplayed(QStringLiteral("v2")));
    f.model->pairing().unpair();
    f.model.reset();
    f.make();
    QVERIFY(!f.model->notes().isUnplayed(QStringLiteral("v2")));
}

void TestNotePlay::playedOnArrivalHasNoDot() {
    ModelFixture f;
    f.make().settings().setSpeakerOn(true);
    f.audio->setProfile(AudioEngine::Profile::listen);
    // With the speaker on, the note is played as it arrives: it is kept in the history but never
    // marked unplayed.
    f.model->relayReceived(voiceMessage(QStringLiteral("v1")));
    QCOMPARE(f.model->notes().all().size(), 1);
    QVERIFY(!f.model->notes().isUnplayed(QStringLiteral("v1")));
}

void TestNotePlay::unplayableNoteGivesTheToast() {
    ModelFixture f;
    f.make().settings().setSpeakerOn(false);
    f.model->relayReceived(voiceMessage(QStringLiteral("v1")));
    // No sound graph runs: the note cannot start and stays unplayed.
    f.audio->setProfile(AudioEngine::Profile::off);
    // The failure shows only as the model's toast text. The playing id stays empty.
    f.model->notes().toggleNote(QStringLiteral("v1"));
    QCOMPARE(f.model->toast(), QStringLiteral("This voice note cannot be played"));
    QCOMPARE(f.model->notes().playing(), QString());
    QVERIFY(f.model->notes().isUnplayed(QStringLiteral("v1")));
}

void TestNotePlay::speedIsAPreference() {
    ModelFixture f;
    f.make();
    // A fresh model starts at normal speed, 1.0.
    QCOMPARE(f.model->notes().speed(), 1.0);
    f.model->notes().setSpeed(1.5);
    // The speed is stored as a whole number of hundredths under noteSpeed, so 1.5 is kept as 150.
    QCOMPARE(f.prefs.integer(QStringLiteral("noteSpeed")), std::optional<qint64>(150));
    // 3.0 is not accepted and the speed stays 1.5. That 1.5 is also what a re-created model reads
    // back from the preferences.
    f.model->notes().setSpeed(3.0);
    QCOMPARE(f.model->notes().speed(), 1.5);
    f.model.reset();
    f.make();
    QCOMPARE(f.model->notes().speed(), 1.5);
}

QTEST_GUILESS_MAIN(TestNotePlay)
#include "tst_noteplay.moc"
