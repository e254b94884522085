// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "E2EPair.h"
#include "core/Localized.h"

#include <QTest>

using namespace amarel;
using namespace amarel::e2e;

namespace {

// Counts the "state" messages the tap received from index `from` on whose mic equals `mic`, with
// an absent mic counting as false. Passing a snapshot size as `from` ignores older states: for
// states [unset, true, false] and from 1, mic false gives 1.
int statesWithMic(const Tap& tap, bool mic, qsizetype from = 0) {
    int count = 0;
    const QList<Msg> states = tap.received(QStringLiteral("state"));
    for (qsizetype k = from; k < states.size(); ++k)
        count += states[k].mic.value_or(false) == mic ? 1 : 0;
    return count;
}

} // namespace

// Walkie talk end to end: live while the partner is reachable, voice notes while it is away.
class TestE2EWalkie : public QObject {
    Q_OBJECT
private slots:
    // Installs translations and starts one relay for all tests; if the relay fails to start, its
    // output is the failure message.
    void initTestCase();
    void talkReachesThePartnerLive();
    void voiceNoteWhileThePartnerIsAway();
    void shortPressSendsNothing();
    void holdLongerThanTheLimitSendsAtThirtySeconds();

private:
    // Shared by every test, each of which builds its own Pair on its url;
    // voiceNoteWhileThePartnerIsAway stops it and restarts it on the same port.
    RelayProcess m_relay;
};

void TestE2EWalkie::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2EWalkie::talkReachesThePartnerLive() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    // The state Ada sends when the link opens (not talking) may still be on its way on a busy
    // machine: counted from before it, it would read as talk ending.
    QVERIFY(QTest::qWaitFor([&] { return !p.b.tap->received(QStringLiteral("state")).isEmpty(); },
                            10000));
    // Lets any further state settle before the snapshots below, so later counts see only what the
    // press causes.
    QVERIFY(p.run(Milliseconds(200)));
    // Baselines: later checks use mid() or a from-index on these, so earlier states, haptics and
    // sound are left out.
    const qsizetype statesBefore = p.b.tap->received(QStringLiteral("state")).size();
    const qsizetype hapticsA = p.a.hapticsPlayed().size();
    const qsizetype hapticsB = p.b.hapticsPlayed().size();
    const size_t heardA = p.a.heard.size();
    const size_t heardB = p.b.heard.size();
    // firstSound returns the buffer size when there is no sound, so Bo has heard nothing yet.
    QVERIFY(sound::firstSound(p.b.heard) == p.b.heard.size());

    // 48000 samples is one second, at the 48 kHz the offsets below assume.
    const std::vector<float> speech = testsignals::speechLike(48000);
    p.a.say(speech);
    // Both are connected, so the press transmits live instead of recording a note.
    p.a.model->talk().pttPress();
    QVERIFY(p.a.model->talk().pttDown());
    QVERIFY(p.a.model->talk().transmitting());
    QVERIFY(!p.a.model->talk().recordingNote());
    QCOMPARE(p.a.hapticsPlayed().mid(hapticsA), QStringList{QStringLiteral("pttStart")});
    QVERIFY(p.run(Milliseconds(1000)));

    // The partner was told once, felt it, and heard the cue, then the voice.
    QVERIFY(p.b.model->pairing().partner().talking);
    QCOMPARE(statesWithMic(*p.b.tap, true, statesBefore), 1);
    QCOMPARE(statesWithMic(*p.b.tap, false, statesBefore), 0);
    QCOMPARE(p.b.hapticsPlayed().mid(hapticsB), QStringList{QStringLiteral("partnerStart")});
    // One second of talk gives at least 15 frames, and every frame carries 3 packets.
    QVERIFY(p.b.tap->frames.size() >= 15);
    for (const QByteArray& frame : p.b.tap->frames)
        QCOMPARE(AudioFrame::unpack(frame)->packets.size(), 3);
    // Starts the search at heardA, so the first sound found is the cue played by this press.
    const size_t ownCue = sound::firstSound(p.a.heard, heardA);
    QCOMPARE(sound::cueAt(p.a.heard, ownCue), QStringLiteral("up"));
    const size_t partnerCue = sound::firstSound(p.b.heard, heardB);
    QCOMPARE(sound::cueAt(p.b.heard, partnerCue), QStringLiteral("up"));

    p.a.model->talk().pttRelease();
    QVERIFY(!p.a.model->talk().pttDown());
    QVERIFY(!p.a.model->talk().transmitting());
    QCOMPARE(p.a.hapticsPlayed().mid(hapticsA),
             (QStringList{QStringLiteral("pttStart"), QStringLiteral("pttEnd")}));
    // Waits for the end of talk to reach Bo, then runs 800 ms more so that playback can flush.
    QVERIFY(QTest::qWaitFor([&] { return !p.b.model->pairing().partner().talking; }, 10000));
    QVERIFY(p.run(Milliseconds(800)));
    // Exactly one talking state and one not-talking state since the snapshot: one start and one
    // end.
    QCOMPARE(statesWithMic(*p.b.tap, true, statesBefore), 1);
    QCOMPARE(statesWithMic(*p.b.tap, false, statesBefore), 1);
    QVERIFY(p.a.model->notes().all().isEmpty());

    // The voice played right after the up-cue: the said speech, delayed by the codec.
    const size_t liveStart = partnerCue + size_t(cueLength);
    // 14400 samples is 0.3 s into the speech.
    const size_t from = 14400; // 0.3 s into the speech
    // 9600 samples, 0.2 s, are compared.
    const int count = 9600;
    // Searches a window of ±2048 samples around liveStart, which leaves room for the codec delay.
    // The lag of the match locates the speech in Bo's buffer.
    const auto match = sound::bestMatch(speech, from, count, p.b.heard, qint64(liveStart) - 2048,
                                        qint64(liveStart) + 2048);
    QVERIFY2(match.correlation > 0.7, QByteArray::number(match.correlation).constData());
    // Gain is the RMS ratio of the same stretch in heard (at from + lag) and in the said speech,
    // so 1.0 means unchanged level.
    const double gain = sound::rms(p.b.heard, size_t(qint64(from) + match.lag), size_t(count)) /
                        sound::rms(speech, from, size_t(count));
    QVERIFY2(gain > 0.5 && gain < 2.0, QByteArray::number(gain).constData());

    // Release: the playback is flushed and ends with the down-cue, on both sides.
    const size_t partnerEnd = sound::endOfSound(p.b.heard);
    // More than 40000 samples of sound after the cue, about 0.83 s, so the voice was not cut
    // short.
    QVERIFY(partnerEnd > liveStart + 40000);
    // The last cueLength samples before the end of sound must be the down-cue.
    QCOMPARE(sound::cueAt(p.b.heard, partnerEnd - size_t(cueLength)), QStringLiteral("down"));
    const size_t ownEnd = sound::endOfSound(p.a.heard);
    QCOMPARE(sound::cueAt(p.a.heard, ownEnd - size_t(cueLength)), QStringLiteral("down"));
}

void TestE2EWalkie::voiceNoteWhileThePartnerIsAway() {
    Pair p(m_relay.url());
    // Only Ada connects, so the partner is unreachable and the press records a note instead.
    QVERIFY(p.connectA());
    QVERIFY(!p.a.model->pairing().partnerReachable());
    // Two seconds of speech.
    const std::vector<float> speech = testsignals::speechLike(2 * 48000);
    p.a.say(speech);
    p.a.model->talk().pttPress();
    QVERIFY(p.a.model->talk().recordingNote());
    QVERIFY(!p.a.model->talk().transmitting());
    QCOMPARE(p.a.hapticsPlayed(), QStringList{QStringLiteral("pttStart")});
    QVERIFY(p.run(Milliseconds(2000)));
    p.a.model->talk().pttRelease();
    QVERIFY(!p.a.model->talk().recordingNote());
    QCOMPARE(p.a.hapticsPlayed(),
             (QStringList{QStringLiteral("pttStart"), QStringLiteral("pttEnd")}));
    // Recording plays no cue.
    QCOMPARE(sound::firstSound(p.a.heard), p.a.heard.size());

    QCOMPARE(p.a.model->notes().all().size(), 1);
    const Note sent = p.a.model->notes().all().first();
    QVERIFY(sent.fromMe);
    QVERIFY(sent.voice.has_value());
    QVERIFY(!sent.text.has_value());
    // A 2000 ms hold yields a duration in (1.9, 2.0]; a missing duration prints -1.
    QVERIFY2(sent.seconds && *sent.seconds > 1.9 && *sent.seconds <= 2.0,
             QByteArray::number(sent.seconds.value_or(-1)).constData());
    // With Bo away, the relay keeps the note, and Ada gets exactly one "stored" for it.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().first().status, Note::Status::stored, 10000);
    QCOMPARE(p.a.tap->received(QStringLiteral("stored")).size(), 1);

    // The partner comes: the kept note arrives once, plays, and is acknowledged.
    QVERIFY(p.connectB());
    // Connecting Bo makes the relay hand over the kept note.
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 1, 10000);
    const Note got = p.b.model->notes().all().first();
    QCOMPARE(got.id, sent.id);
    QCOMPARE(got.status, Note::Status::received);
    QVERIFY(!got.fromMe);
    QCOMPARE(got.voice, sent.voice);
    QCOMPARE(got.seconds, sent.seconds);
    QCOMPARE(p.b.model->notes().unread(), 1);
    // Bo's acknowledgement moves Ada's note from stored to delivered.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().first().status, Note::Status::delivered,
                              10000);
    // 2.5 s is enough for the 2 s note to play.
    QVERIFY(p.run(Milliseconds(2500)));
    const size_t start = sound::firstSound(p.b.heard);
    QVERIFY(start < p.b.heard.size());
    // Compares 0.2 s of speech from 0.5 s in (sample 24000) within ±2048 samples of the first
    // sound Bo heard.
    const auto match = sound::bestMatch(speech, 24000, 9600, p.b.heard, qint64(start) - 2048,
                                        qint64(start) + 2048);
    QVERIFY2(match.correlation > 0.7, QByteArray::number(match.correlation).constData());

    // Once only: after both reconnect, nothing is delivered again.
    const quint16 port = quint16(m_relay.url().port());
    m_relay.stop();
    // Stopping the relay drops both links back to Connecting.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Connecting, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connecting, 10000);
    QVERIFY2(m_relay.start(port), m_relay.output().constData());
    QVERIFY(p.run(Milliseconds(1000)));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Connected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connected, 10000);
    // A text note sent after reconnecting marks a point in time: by the time it arrives, any
    // repeated delivery of the voice note would show up.
    p.a.model->notes().sendNote(QStringLiteral("after"));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 2, 10000);
    // Still exactly one "voice" message, so the kept note was not delivered twice.
    QCOMPARE(p.b.tap->received(QStringLiteral("voice")).size(), 1);
    QCOMPARE(p.b.model->notes().all().last().text, std::optional<QString>(QStringLiteral("after")));
}

void TestE2EWalkie::shortPressSendsNothing() {
    Pair p(m_relay.url());
    QVERIFY(p.connectA());
    p.a.say(testsignals::speechLike(48000));
    p.a.model->talk().pttPress();
    QVERIFY(p.a.model->talk().recordingNote());
    // A 300 ms hold is too short; on release the recording is dropped and no note is made.
    QVERIFY(p.run(Milliseconds(300)));
    p.a.model->talk().pttRelease();
    QVERIFY(!p.a.model->talk().recordingNote());
    QVERIFY(p.a.model->notes().all().isEmpty());
    QCOMPARE(p.a.hapticsPlayed(),
             (QStringList{QStringLiteral("pttStart"), QStringLiteral("pttEnd")}));

    // A text note afterwards is the first thing the relay keeps.
    p.a.model->notes().sendNote(QStringLiteral("marker"));
    // The text note is the first note of this test that the relay keeps.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().first().status, Note::Status::stored, 10000);
    const QList<Msg> stored = p.a.tap->received(QStringLiteral("stored"));
    QCOMPARE(stored.size(), 1);
    // The only "stored" message carries the text note's id, so the short press reached the relay
    // as nothing.
    QCOMPARE(stored.first().id, std::optional<QString>(p.a.model->notes().all().first().id));
}

void TestE2EWalkie::holdLongerThanTheLimitSendsAtThirtySeconds() {
    Pair p(m_relay.url());
    QVERIFY(p.connectA());
    // 31 s of speech, so the input lasts past the 30 s limit.
    p.a.say(testsignals::speechLike(31 * 48000));
    p.a.model->talk().pttPress();
    // At 29.9 s the hold is still recording and no note exists yet.
    QVERIFY(p.run(Milliseconds(29900)));
    QVERIFY(p.a.model->talk().recordingNote());
    QVERIFY(p.a.model->notes().all().isEmpty());
    // The next 100 ms crosses the 30 s limit.
    QVERIFY(p.run(Milliseconds(100)));
    // The limit ended the recording while the button is still held; the note is on its way.
    QVERIFY(!p.a.model->talk().recordingNote());
    QVERIFY(p.a.model->talk().pttDown());
    QCOMPARE(p.a.model->notes().all().size(), 1);
    const Note sent = p.a.model->notes().all().first();
    QVERIFY2(sent.seconds && *sent.seconds > 29.8 && *sent.seconds <= 30.0,
             QByteArray::number(sent.seconds.value_or(-1)).constData());
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().first().status, Note::Status::stored, 10000);

    // Lets sound settle; silentUntil marks how much Ada had heard before the release.
    QVERIFY(p.run(Milliseconds(500)));
    const size_t silentUntil = p.a.heard.size();
    p.a.model->talk().pttRelease();
    QVERIFY(p.run(Milliseconds(300)));
    // Over the whole hold, limit included, only one start and one end haptic are played.
    QCOMPARE(p.a.hapticsPlayed(),
             (QStringList{QStringLiteral("pttStart"), QStringLiteral("pttEnd")}));
    const size_t cue = sound::firstSound(p.a.heard, silentUntil);
    // Releasing after the limit plays the down-cue, found as the first sound after silentUntil.
    QCOMPARE(sound::cueAt(p.a.heard, cue), QStringLiteral("down"));
    QCOMPARE(p.a.model->notes().all().size(), 1);
    // The release sends no second note: still one note and one "stored".
    QCOMPARE(p.a.tap->received(QStringLiteral("stored")).size(), 1);
}

QTEST_GUILESS_MAIN(TestE2EWalkie)
#include "tst_e2ewalkie.moc"
