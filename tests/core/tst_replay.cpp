// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The partner's live talk heard again: the ring it is kept in, when it is offered, live talk
// winning over a replay, keeping it as a voice note, and forgetting it.
#include "ModelFixture.h"
#include "TestPrinters.h"
#include "audio/MuLawCodec.h"
#include "audio/VoiceNote.h"
#include "core/Localized.h"
#include "core/NoteText.h"
#include "protocol/AudioFrame.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace amarel;

namespace {

constexpr Milliseconds frameTime{60}; // three 20 ms packets
constexpr int frameSamples = 2880;    // 60 ms at 48 kHz

QByteArray liveFrame(quint16 seq, quint8 level = 0x90) {
    return AudioFrame::pack(2, seq, QList<QByteArray>(3, QByteArray(320, char(level))));
}

struct ReplayRig {
    ReplayRig() {
        f.make().settings().setSpeakerOn(true);
        f.audio->setProfile(AudioEngine::Profile::listen);
    }
    AppModel& m() { return *f.model; }
    Replay& replay() { return f.model->replay(); }

    // The partner talks for `seconds`: a frame every 60 ms, played out as it comes.
    void talk(double seconds, quint8 level = 0x90) {
        const int frames = int(std::lround(seconds * 1000.0 / double(frameTime.count())));
        for (int i = 0; i < frames; ++i) {
            m().relayReceivedAudio(liveFrame(quint16(m_seq++), level));
            f.audioDevice->pullSpeaker(frameSamples);
            f.clock.advance(frameTime);
        }
    }
    // Long enough after the last frame for the talk to be over; what was still queued plays.
    void pause(double seconds = 1.5) {
        f.audioDevice->pullSpeaker(int(std::min(seconds, 1.0) * 48000));
        f.clock.advanceSeconds(seconds);
    }

    ModelFixture f;
    int m_seq = 0;
};

} // namespace

class TestReplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        installTranslations();
    }

    void ringWrapsAndNeverGrows() {
        ReplayRing ring;
        const qint64 capacity = ReplayRing::capacity;
        QCOMPARE(ReplayRing::budgetBytes, qint64(5'760'000)); // 5.5 MiB
        // A ramp longer than the ring, in odd pieces: only the newest `capacity` stay.
        const qint64 total = capacity + capacity / 3 + 17;
        std::vector<float> piece(4801);
        qint64 at = 0;
        const auto valueAt = [](qint64 p) { return float(p % 1000) / 1000.0f - 0.5f; };
        while (at < total) {
            const qint64 n = std::min<qint64>(qint64(piece.size()), total - at);
            for (qint64 i = 0; i < n; ++i)
                piece[size_t(i)] = valueAt(at + i);
            ring.write(piece.data(), n);
            at += n;
        }
        QCOMPARE(ring.written(), total);
        QCOMPARE(ring.size(), capacity);
        QCOMPARE(ring.oldest(), total - capacity);
        // Anything before the oldest is gone; what is held is the newest, in order.
        const std::vector<float> all = ring.copy(0, total);
        QCOMPARE(qint64(all.size()), capacity);
        for (qint64 p : {qint64(0), capacity / 2, capacity - 1})
            QVERIFY(std::abs(all[size_t(p)] - valueAt(total - capacity + p)) < 1e-4f);

        // A piece longer than the whole ring keeps its own end.
        std::vector<float> huge(size_t(capacity + 5), 0.25f);
        huge.back() = -0.75f;
        ring.write(huge.data(), qint64(huge.size()));
        QCOMPARE(ring.size(), capacity);
        QVERIFY(std::abs(ring.copy(ring.written() - 1, ring.written()).at(0) + 0.75f) < 1e-4f);

        ring.clear();
        QVERIFY(ring.isEmpty());
        QVERIFY(ring.copy(0, ring.written()).empty());
    }

    void offeredOnceTheTalkIsOver() {
        ReplayRig r;
        QVERIFY(!r.replay().canReplay());
        r.talk(1.2);
        // Still live: nothing to offer yet.
        QVERIFY(!r.replay().canReplay());
        r.pause(0.5);
        QVERIFY(!r.replay().canReplay());
        r.pause(0.6);
        QVERIFY(r.replay().canReplay());
        QVERIFY(std::abs(r.replay().length() - 1.2) < 0.01);
        QCOMPARE(r.replay().agoSeconds(), 1);
        r.f.clock.advanceSeconds(200);
        QCOMPARE(r.replay().agoSeconds(), 201);
        // What is kept is what was played: the decoded samples, not the frame's bytes.
        const std::vector<float> heard =
            r.f.audio->heard().copy(r.f.audio->heard().oldest(), r.f.audio->heard().written());
        const float expected = float(muLawDecodeSample(0x90)) / 32768.0f;
        QVERIFY(std::abs(heard.at(heard.size() / 2) - expected) < 1e-3f);
    }

    void mutedTalkIsNotKept() {
        ReplayRig r;
        r.m().settings().setSpeakerOn(false);
        r.talk(1.0);
        r.pause();
        QVERIFY(!r.replay().canReplay());
        QVERIFY(r.f.audio->heard().isEmpty());
    }

    void aNewTalkAfterAMinuteStartsAfresh_data() {
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("length");
        QTest::newRow("59 s: both kept") << 59.0 << 3.0;
        QTest::newRow("61 s: only the new one") << 61.0 << 1.0;
    }
    void aNewTalkAfterAMinuteStartsAfresh() {
        QFETCH(double, gap);
        QFETCH(double, length);
        ReplayRig r;
        r.talk(2.0);
        // The gap counts from the last frame heard.
        r.f.clock.advanceSeconds(gap - frameTime.count() / 1000.0);
        r.talk(1.0);
        r.pause();
        QVERIFY(std::abs(r.replay().length() - length) < 0.05);
    }

    void keepsOnlyTheLastMinute() {
        ReplayRig r;
        r.talk(50.0);
        r.pause(2.0);
        r.talk(20.0);
        r.pause();
        QVERIFY(std::abs(r.replay().length() - 60.0) < 0.01);
    }

    void replaysAndEndsByItself_data() {
        QTest::addColumn<double>("speed");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void replaysAndEndsByItself() {
        QFETCH(double, speed);
        ReplayRig r;
        r.m().notes().setSpeed(speed);
        r.talk(3.0, 0xA0);
        r.pause();
        QSignalSpy changed(&r.replay(), &Replay::changed);
        r.replay().replay();
        QVERIFY(r.replay().replaying());
        QVERIFY(changed.count() > 0);
        // The talk comes out of the speaker again, at the note speed.
        const int played = int(3.0 * 48000 / speed);
        const std::vector<float> out = r.f.audioDevice->pullSpeaker(played - 4800);
        QVERIFY(std::abs(out.at(out.size() / 2)) > 0.01f);
        r.f.clock.advanceSeconds(0.2);
        QVERIFY(r.replay().replaying());
        r.f.audioDevice->pullSpeaker(9600);
        r.f.clock.advanceSeconds(0.2);
        QVERIFY(!r.replay().replaying());
        // Still there to be heard once more.
        QVERIFY(r.replay().canReplay());
    }

    void aTapStopsIt() {
        ReplayRig r;
        r.talk(2.0);
        r.pause();
        r.replay().toggleReplay();
        QVERIFY(r.replay().replaying());
        r.replay().toggleReplay();
        QVERIFY(!r.replay().replaying());
        QVERIFY(!r.f.audio->trackedNotePlaying());
        // Silenced from the next block on.
        for (float x : r.f.audioDevice->pullSpeaker(960))
            QCOMPARE(x, 0.0f);
    }

    void liveTalkWins_data() {
        QTest::addColumn<bool>("speakerOn");
        QTest::newRow("heard") << true;
        QTest::newRow("speaker muted") << false;
    }
    void liveTalkWins() {
        QFETCH(bool, speakerOn);
        ReplayRig r;
        r.talk(2.0, 0xA0);
        r.pause();
        r.replay().replay();
        QVERIFY(r.replay().replaying());
        r.f.audioDevice->pullSpeaker(4800);
        r.m().settings().setSpeakerOn(speakerOn);
        r.m().relayReceivedAudio(liveFrame(9000, 0xF0));
        QVERIFY(!r.replay().replaying());
        // A heard frame opens a talk; a muted one leaves the earlier talk to replay later.
        QCOMPARE(r.replay().canReplay(), !speakerOn);
        r.f.audioDevice->pullSpeaker(960);
        QVERIFY(!r.f.audio->trackedNotePlaying());
    }

    // A voice note played meanwhile gives way to the partner's live talk, unless the partner
    // is muted: the talk behind the note would otherwise be dropped.
    void liveTalkStopsAVoiceNote_data() {
        QTest::addColumn<bool>("speakerOn");
        QTest::newRow("heard") << true;
        QTest::newRow("speaker muted") << false;
    }
    void liveTalkStopsAVoiceNote() {
        QFETCH(bool, speakerOn);
        // The same talk, then the partner speaks again: once with a note playing, once without.
        const auto run = [speakerOn](bool playNote, int& played) {
            ReplayRig r;
            r.talk(3.0, 0xA0);
            r.pause();
            QVERIFY(r.replay().keepAsNote());
            const QString id = r.m().notes().all().first().id;
            if (playNote) {
                r.m().notes().toggleNote(id);
                QCOMPARE(r.m().notes().playing(), id);
            }
            r.f.audioDevice->pullSpeaker(4800);
            r.m().settings().setSpeakerOn(speakerOn);
            r.m().relayReceivedAudio(liveFrame(9000, 0xF0));
            QCOMPARE(r.m().notes().playing().isEmpty(), !playNote || speakerOn);
            QCOMPARE(r.f.audio->trackedNotePlaying(), playNote && !speakerOn);
            // What the partner says from its first frame on is what plays.
            played = 0;
            for (quint16 seq = 9001; seq < 9011; ++seq) {
                r.m().relayReceivedAudio(liveFrame(seq, 0xF0));
                for (float x : r.f.audioDevice->pullSpeaker(frameSamples))
                    played += x != 0.0f ? 1 : 0;
                r.f.clock.advance(frameTime);
            }
        };
        int withNote = -1;
        int without = -1;
        run(true, withNote);
        run(false, without);
        if (speakerOn) {
            QVERIFY(without > 0);
            QCOMPARE(withNote, without);
        }
    }

    void keepMakesAVoiceNote() {
        ReplayRig r;
        r.talk(5.0);
        r.pause(2.0);
        const QDateTime secondBegins = r.f.clock.now();
        r.talk(40.0);
        r.pause();
        QVERIFY(r.replay().canKeep());
        QSignalSpy changed(&r.m().notes(), &Notes::notesChanged);
        QVERIFY(r.replay().keepAsNote());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(r.m().notes().all().size(), 1);
        const Note note = r.m().notes().all().first();
        QVERIFY(!note.fromMe);
        QVERIFY(note.keptFromTalk);
        QCOMPARE(note.status, Note::Status::received);
        QVERIFY(note.voice.has_value());
        // The last 30 s of the last talk only.
        QVERIFY(note.seconds && *note.seconds <= 30.0 && *note.seconds > 29.9);
        QVERIFY(std::abs(secondBegins.msecsTo(note.ts) - 10'000) < 100);
        VoiceNoteDecoder decoder;
        QVERIFY(decoder.decode(*note.voice));
        QVERIFY(qint64(decoder.samples().size()) <= 30 * 48000 + 960);
        QVERIFY(!r.m().notes().isUnplayed(note.id));
        QVERIFY(noteMetaText(note, QLocale::c()).endsWith(u" \u00B7 Kept from live talk"_qs));
        // Kept once; and stored, so it is there after a restart.
        QVERIFY(!r.replay().canKeep());
        QVERIFY(!r.replay().keepAsNote());
        QCOMPARE(r.m().notes().all().size(), 1);
        r.f.model.reset();
        r.f.make();
        QCOMPARE(r.f.model->notes().all().size(), 1);
        QVERIFY(r.f.model->notes().all().first().keptFromTalk);
        // In memory only, and forgotten when the program ends.
        QVERIFY(r.f.audio->heard().isEmpty());
        QVERIFY(!r.f.model->replay().canReplay());
    }

    void aShortTalkIsKeptWhole() {
        ReplayRig r;
        r.talk(20.0);
        r.pause(3.0);
        r.talk(1.2);
        r.pause();
        QVERIFY(r.replay().keepAsNote());
        const Note note = r.m().notes().all().first();
        QVERIFY(note.seconds && std::abs(*note.seconds - 1.2) < 0.03);
    }

    void nothingToKeepWithoutTalk() {
        ReplayRig r;
        QVERIFY(!r.replay().canKeep());
        QVERIFY(!r.replay().keepAsNote());
        QCOMPARE(r.m().toast(), QStringLiteral("There is no talk to keep"));
        QVERIFY(r.m().notes().all().isEmpty());
    }

    void unpairingForgetsIt() {
        ReplayRig r;
        r.talk(2.0);
        r.pause();
        r.replay().replay();
        QVERIFY(r.replay().replaying());
        r.m().pairing().unpair();
        QVERIFY(!r.replay().canReplay());
        QVERIFY(!r.replay().replaying());
        QVERIFY(r.f.audio->heard().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReplay)
#include "tst_replay.moc"
