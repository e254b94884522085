// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "audio/PlayerQueue.h"
#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QTest>

using namespace amarel;
using namespace amarel::testsignals;
using Profile = AudioEngine::Profile;

namespace {

// Walkie frames of a 400 Hz tone, 960 samples per packet.
class OpusSource {
public:
    // Encodes at 24 kbit/s. The encoder keeps its state across frame calls, so consecutive frames
    // form one continuous stream.
    OpusSource()
        : m_encoder(OpusEncoder::create(24000)) {}
    QByteArray frame(int packets = 3) {
        QList<QByteArray> out;
        for (int k = 0; k < packets; ++k) {
            // The tone is regenerated from sample 0 up to the end of the current block, so the
            // block at offset 960·m_block continues the phase of the ones before it.
            const auto pcm = sine(960 * (m_block + 1), 400.0, 0.3);
            out.append(*m_encoder->encode(pcm.data() + 960 * m_block));
            ++m_block;
        }
        // Codec byte 1 is Opus, and the sequence number rises by one per frame.
        return AudioFrame::pack(1, m_seq++, out);
    }

private:
    std::unique_ptr<OpusEncoder> m_encoder;
    // Counts the packets encoded so far, which sets the tone offset of the next block.
    int m_block = 0;
    quint16 m_seq = 0;
};

// Codec 2 is mu-law, and every byte of every packet is `value`. Each byte decodes to three
// samples, so a 320-byte packet gives 960 samples.
QByteArray muLawFrame(int packets, int bytes, char value = char(0x90)) {
    return AudioFrame::pack(2, 0, QList<QByteArray>(packets, QByteArray(bytes, value)));
}

std::vector<float> expectedChirp(bool up) {
    // 3360 samples are 70 ms at 48 kHz. The cue is two such tones back to back, 6720 samples in
    // all.
    const int n = 3360;
    const double tones[2] = {up ? 1200.0 : 1600.0, up ? 1600.0 : 1000.0};
    std::vector<float> out;
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < n; ++j) {
            // Each tone sits under a half-sine envelope that peaks at 0.18 and is zero at its
            // first sample. Rising uses 1200 then 1600 Hz; falling uses 1600 then 1000 Hz.
            out.push_back(float(std::sin(std::numbers::pi * j / n) * 0.18 *
                                std::sin(2.0 * std::numbers::pi * tones[k] * j / 48000.0)));
        }
    }
    return out;
}

} // namespace

// Qt Test cases for the engine's playback path, driven through EngineRig: prebuffering and its
// delayed flush, the queue cap, per-codec decoders, cues, teardown, notes, and PlayerQueue on its
// own. AudioEngineProbe reads the engine's internal counts.
class TestPlayback : public QObject {
    Q_OBJECT
private slots:
    void startThreshold();
    void delayedFlush();
    void playsOutAndReportsZero();
    void queueCap_data();
    void queueCap();
    void decodersByCodec_data();
    void decodersByCodec();
    void badPacketsSkipped_data();
    void badPacketsSkipped();
    void flushWithNothingQueued();
    void flushStartsQueuedAudio();
    void droppedWhileOffOrStopped();
    void teardownEmptiesQueueAndDecoders();
    void chirpSamples_data();
    void chirpSamples();
    void chirpStartsPlayerAfterLiveAudio();
    void chirpWhileOff();
    void playNoteMuLaw();
    void playNoteOpusRecording();
    void playNoteRejects_data();
    void playNoteRejects();
    void playerQueueRender();
};

void TestPlayback::startThreshold() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    rig.engine->receive(source.frame());
    // One frame of three 960-sample packets queues 2880 samples. That is below the start
    // threshold, so the player stays paused.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 2880);
    QVERIFY(AudioEngineProbe::prebuffering(*rig.engine));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    QCOMPARE(rms(rig.device->pullSpeaker(960)), 0.0); // paused: silence, nothing consumed
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 2880);

    // The second frame brings the total to 5760 samples, which reaches the threshold and starts
    // the player.
    rig.engine->receive(source.frame());
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 5760);
    QVERIFY(!AudioEngineProbe::prebuffering(*rig.engine));
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
    // One level per live buffer, at scheduling.
    QCOMPARE(rig.remoteLevels.size(), 6);
    for (float level : std::as_const(rig.remoteLevels))
        QVERIFY(level > 0.05f && level < 0.4f);
}

void TestPlayback::delayedFlush() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    rig.engine->receive(source.frame());
    // The delayed flush fires 300 ms after the first live buffer. At 299 ms nothing has happened;
    // one more millisecond starts the player with only 2880 samples queued.
    rig.clock.advance(Milliseconds(299));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    rig.clock.advance(Milliseconds(1));
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
    QVERIFY(!AudioEngineProbe::prebuffering(*rig.engine));
    QVERIFY(rms(rig.device->pullSpeaker(2880)) > 0.1);
}

void TestPlayback::playsOutAndReportsZero() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    rig.engine->receive(source.frame());
    rig.engine->receive(source.frame());
    rig.remoteLevels.clear();
    // Levels are reported when buffers are scheduled, not while they play, so pulling 5000 samples
    // reports none. The queued count drops only per finished 960-sample buffer: five are done
    // (4800) and the sixth is 200 samples in, so 960 remain counted.
    rig.device->pullSpeaker(5000);
    QVERIFY(rig.remoteLevels.isEmpty());
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 5760 - 4800);
    // The next 1000 samples hold the last 760 of the sixth buffer, then silence. Running dry
    // reports one level of 0.0 and re-enters prebuffering.
    const auto tail = rig.device->pullSpeaker(1000);
    QCOMPARE(rig.remoteLevels, QList<float>{0.0f});
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QVERIFY(AudioEngineProbe::prebuffering(*rig.engine));
    // The queue ran dry: the rest of the period is the keep-alive's silence.
    QVERIFY(rms(tail.data(), 760) > 0.05);
    QCOMPARE(rms(tail.data() + 760, 240), 0.0);

    // The next live buffer starts a new prebuffering period: paused, delayed flush armed.
    rig.engine->receive(source.frame(1));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    rig.clock.advance(Milliseconds(300));
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
}

// The cap is 28800 samples (600 ms at 48 kHz). A live buffer is taken while the queued count is at
// or below the cap, so a fill of 28800 accepts the probe buffer but 28803 refuses it.
void TestPlayback::queueCap_data() {
    QTest::addColumn<int>("fill");      // samples queued before the probe buffer
    QTest::addColumn<bool>("accepted"); // whether a further live buffer is taken
    QTest::newRow("exactly the cap") << 28800 << true;
    QTest::newRow("3 samples over the cap") << 28803 << false;
    QTest::newRow("below the cap") << 27840 << true;
}

void TestPlayback::queueCap() {
    QFETCH(int, fill);
    QFETCH(bool, accepted);
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    // Mu-law packets of 320 bytes are 960 samples; a 1-byte packet is 3.
    rig.engine->receive(muLawFrame(fill / 960, 320));
    // The remainder becomes one short packet. For example, 28803 leaves 3 samples, which need 3/3
    // = 1 byte.
    if (fill % 960)
        rig.engine->receive(muLawFrame(1, (fill % 960) / 3));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), fill);
    const int levels = rig.remoteLevels.size();
    rig.engine->receive(muLawFrame(1, 320));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), fill + (accepted ? 960 : 0));
    // A refused buffer also reports no level.
    QCOMPARE(rig.remoteLevels.size(), levels + (accepted ? 1 : 0));

    // Cues are never dropped for the cap.
    rig.engine->chirp(true);
    // 6720 is the full two-tone cue, which is queued even when the queue is above the cap.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), fill + (accepted ? 960 : 0) + 6720);
}

void TestPlayback::decodersByCodec_data() {
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("samples");
    QTest::newRow("opus") << 1 << true << 2880;
    QTest::newRow("mulaw") << 2 << true << 960 * 3;
    QTest::newRow("unknown 7") << 7 << false << 0;
    QTest::newRow("unknown 0") << 0 << false << 0;
}

void TestPlayback::decodersByCodec() {
    QFETCH(int, codec);
    QFETCH(bool, kept);
    QFETCH(int, samples);
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    // Byte 1 of a packed frame is the codec ID. Overwriting it sends the same body to whatever
    // decoder that ID selects.
    QByteArray frame = codec == 1 ? OpusSource().frame() : muLawFrame(3, 320);
    frame[1] = char(codec);
    rig.engine->receive(frame);
    // A decoder is created on first use only for a known codec. Unknown IDs leave no decoder and
    // queue nothing.
    QCOMPARE(AudioEngineProbe::hasDecoder(*rig.engine, quint8(codec)), kept);
    QCOMPARE(AudioEngineProbe::decoderCount(*rig.engine), kept ? 1 : 0);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), samples);
}

void TestPlayback::badPacketsSkipped_data() {
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("corrupt") << QByteArray("\x03\x00", 2);
    QTest::newRow("empty") << QByteArray();
}

void TestPlayback::badPacketsSkipped() {
    QFETCH(QByteArray, bad);
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    OpusSource source;
    // Takes two good Opus packets and puts the bad one between them in a new frame.
    const auto good = AudioFrame::unpack(source.frame(2))->packets;
    rig.engine->receive(AudioFrame::pack(1, 0, {good[0], bad, good[1]}));
    // Only the two good packets decode, 960 samples and one level each. The bad packet is skipped
    // without losing the rest of the frame.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 1920);
    QCOMPARE(rig.remoteLevels.size(), 2);
    // Not a frame at all: nothing.
    rig.engine->receive(QByteArray("\xA2\x01\x00\x00", 4));
    rig.engine->receive(QByteArray("\xA1\x01", 2));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 1920);
}

void TestPlayback::flushWithNothingQueued() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    // Flushing an empty queue ends prebuffering without starting the player.
    rig.engine->flush();
    QVERIFY(!AudioEngineProbe::prebuffering(*rig.engine));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    // No delayed flush is armed now; only the threshold starts the player.
    const int timers = rig.clock.activeTimers();
    rig.engine->receive(source.frame());
    // Since prebuffering has already ended, the next live buffer arms no timer.
    QCOMPARE(rig.clock.activeTimers(), timers);
    rig.clock.advance(Milliseconds(1000));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    // Two frames, 5760 samples, reach the threshold as in startThreshold.
    rig.engine->receive(source.frame());
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
}

void TestPlayback::flushStartsQueuedAudio() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    rig.engine->receive(source.frame());
    // A flush with audio queued starts playback at once.
    rig.engine->flush();
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
    QVERIFY(!AudioEngineProbe::prebuffering(*rig.engine));
    // The delayed flush that was armed changes nothing when it fires.
    rig.clock.advance(Milliseconds(300));
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
}

void TestPlayback::droppedWhileOffOrStopped() {
    EngineRig rig;
    OpusSource source;
    // With no profile set the engine is off, so the frame is dropped and no level is reported.
    rig.engine->receive(source.frame());
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QVERIFY(rig.remoteLevels.isEmpty());
    rig.engine->setProfile(Profile::listen);
    // After the device stops on its own, both live audio and cues are dropped and no delayed flush
    // is armed.
    rig.device->stopUnexpectedly();
    rig.engine->receive(source.frame());
    rig.engine->chirp(true);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QCOMPARE(rig.clock.activeTimers(), 0);
}

void TestPlayback::teardownEmptiesQueueAndDecoders() {
    EngineRig rig;
    OpusSource source;
    rig.engine->setProfile(Profile::listen);
    rig.engine->receive(source.frame());
    rig.engine->receive(muLawFrame(1, 320));
    QCOMPARE(AudioEngineProbe::decoderCount(*rig.engine), 2);
    rig.remoteLevels.clear();
    // Changing the profile tears down the playback graph. Decoders, the queue and the scheduled
    // player buffers are emptied, and prebuffering is set again.
    rig.engine->setProfile(Profile::duplex);
    QCOMPARE(AudioEngineProbe::decoderCount(*rig.engine), 0);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QCOMPARE(AudioEngineProbe::playerBuffers(*rig.engine), 0);
    QVERIFY(AudioEngineProbe::prebuffering(*rig.engine));
    // What was cut off is reported as the end of the remote audio.
    QCOMPARE(rig.remoteLevels, QList<float>{0.0f});
    // A delayed flush from the old graph finds nothing to start.
    rig.clock.advance(Milliseconds(300));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
}

void TestPlayback::chirpSamples_data() {
    QTest::addColumn<bool>("up");
    QTest::newRow("rising") << true;
    QTest::newRow("falling") << false;
}

void TestPlayback::chirpSamples() {
    QFETCH(bool, up);
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    rig.engine->chirp(up);
    // Cues skip prebuffering, so the player starts at once with the 6720 samples.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 6720);
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
    QVERIFY(rig.remoteLevels.isEmpty()); // cues report no level
    // 100 extra samples check that silence follows the cue.
    const auto played = rig.device->pullSpeaker(6720 + 100);
    const auto expected = expectedChirp(up);
    QCOMPARE(std::vector<float>(played.begin(), played.begin() + 6720), expected);
    // Both tones start at the envelope's zero, so samples 0 and 3360 are exactly 0.
    QCOMPARE(played[0], 0.0f);
    QCOMPARE(played[3360], 0.0f);
    for (float x : played)
        QVERIFY(std::abs(x) <= 0.18f);
    QCOMPARE(rms(played.data() + 6720, 100), 0.0);
    // The two tones: count zero crossings of each 70 ms half.
    auto crossings = [&](int from) {
        int n = 0;
        for (int k = from + 1; k < from + 3360; ++k)
            n += (played[size_t(k - 1)] < 0) != (played[size_t(k)] < 0);
        return n;
    };
    const int first = crossings(0), second = crossings(3360);
    // 1200 Hz for 70 ms is 84 cycles, which gives 168 crossings. 1600 Hz gives 224 and 1000 Hz
    // gives 140, each within ±2.
    QVERIFY(std::abs(first - (up ? 168 : 224)) <= 2);
    QVERIFY(std::abs(second - (up ? 224 : 140)) <= 2);
    // Once the cue has played out, the dry queue reports the end-of-audio level 0.0.
    QCOMPARE(rig.remoteLevels, QList<float>{0.0f});
}

void TestPlayback::chirpStartsPlayerAfterLiveAudio() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    // One mu-law packet of 0x80, the top positive code, is 960 samples. That is below the
    // threshold, so the player stays paused.
    rig.engine->receive(muLawFrame(1, 320, char(0x80)));
    QVERIFY(!AudioEngineProbe::playerPlaying(*rig.engine));
    // The cue starts the player and ends prebuffering, and it plays after the live audio already
    // queued.
    rig.engine->chirp(true);
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
    QVERIFY(!AudioEngineProbe::prebuffering(*rig.engine));
    const auto played = rig.device->pullSpeaker(960 + 6720);
    // The live samples equal the scalar decode of 0x80 scaled by 1/32768, because interpolation
    // changes nothing in a constant packet.
    const float top = float(muLawDecodeSample(0x80)) / 32768.0f;
    QCOMPARE(played[0], top); // the live audio first
    QCOMPARE(played[959], top);
    const auto chirp = expectedChirp(true);
    QCOMPARE(std::vector<float>(played.begin() + 960, played.end()), chirp);
}

void TestPlayback::chirpWhileOff() {
    EngineRig rig;
    rig.engine->chirp(true);
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    QCOMPARE(AudioEngineProbe::playerBuffers(*rig.engine), 0);
}

void TestPlayback::playNoteMuLaw() {
    EngineRig rig;
    rig.engine->setProfile(Profile::listen);
    // A live Opus stream is decoding meanwhile; the note must not disturb its decoder.
    rig.engine->receive(OpusSource().frame(1));
    // The note decodes with its own decoder. The live Opus decoder stays the only one, and no
    // mu-law decoder is added. 50 packets × 960 = 48000 samples, one second, go into one player
    // buffer.
    QVERIFY(rig.engine->playNote(muLawFrame(50, 320)));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 960 + 48000);
    QCOMPARE(AudioEngineProbe::playerBuffers(*rig.engine), 2);
    // The longest a note may decode to still plays, in one buffer.
    QVERIFY(rig.engine->playNote(muLawFrame(1800, 320)));
    // 1800 packets × 20 ms = 36 s = 1,728,000 samples, accepted as one buffer even though the live
    // cap is 28800.
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 960 + 48000 + 48000 * 36);
    QCOMPARE(AudioEngineProbe::playerBuffers(*rig.engine), 3);
    QCOMPARE(AudioEngineProbe::decoderCount(*rig.engine), 1);
    QVERIFY(!AudioEngineProbe::hasDecoder(*rig.engine, 2));
    QVERIFY(AudioEngineProbe::playerPlaying(*rig.engine));
}

void TestPlayback::playNoteOpusRecording() {
    EngineRig rig;
    rig.engine->setProfile(Profile::duplex);
    rig.engine->beginRecording();
    // 47 chunks of 1024 are 48128 samples, enough for 50 packets of 960 (48000). The remaining 128
    // samples do not make a packet, and the note lasts 1.0 s.
    rig.feed(speechLike(1024 * 47), 1024); // 50 packets
    const auto note = rig.engine->endRecording();
    QVERIFY(note);
    QCOMPARE(note->seconds, 1.0);
    QVERIFY(rig.engine->playNote(note->data));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 48000);
    const auto played = rig.device->pullSpeaker(48000);
    QVERIFY(rms(played) > 0.05);
}

void TestPlayback::playNoteRejects_data() {
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<bool>("running");
    // The rows cover a frame whose first byte is not the frame marker, an unknown codec, no
    // packets, only empty packets, and an engine with no profile.
    QTest::newRow("no marker") << QByteArray("\xA0\x02\x00\x00\x00\x01\xFF", 7) << true;
    QTest::newRow("codec 3") << AudioFrame::pack(3, 0, {QByteArray(320, 'x')}) << true;
    QTest::newRow("no packets") << AudioFrame::pack(2, 0, {}) << true;
    QTest::newRow("only empty packets") << AudioFrame::pack(2, 0, {QByteArray()}) << true;
    QTest::newRow("engine off") << muLawFrame(50, 320) << false;
    // 320 bytes are 20 ms: beyond 36 s is longer than any note may be.
    QTest::newRow("longer than a note") << muLawFrame(1801, 320) << true;
    // These packets are two bytes each, so the length limit does not rest on byte count alone.
    QTest::newRow("tiny Opus packets, longer than a note")
        << AudioFrame::pack(1, 0, QList<QByteArray>(1801, QByteArray("\x08\x00", 2))) << true;
}

void TestPlayback::playNoteRejects() {
    QFETCH(QByteArray, note);
    QFETCH(bool, running);
    EngineRig rig;
    if (running)
        rig.engine->setProfile(Profile::listen);
    // A rejected note queues nothing.
    QVERIFY(!rig.engine->playNote(note));
    QCOMPARE(AudioEngineProbe::queuedFrames(*rig.engine), 0);
    // A stopped engine too.
    rig.engine->setProfile(Profile::listen);
    rig.device->stopUnexpectedly();
    QVERIFY(!rig.engine->playNote(muLawFrame(50, 320)));
}

void TestPlayback::playerQueueRender() {
    // Capacity is two buffers, so a third schedule returns false until one completes.
    PlayerQueue queue(2);
    QList<int> done;
    QVERIFY(queue.schedule({1, 2, 3}, [&] { done.append(1); }));
    QVERIFY(queue.schedule({4, 5}, [&] { done.append(2); }));
    QVERIFY(!queue.schedule({6}, [&] { done.append(3); })); // full
    // Filled with -1 so that any sample the render leaves untouched would show.
    std::vector<float> out(4, -1.0f);
    queue.render(out.data(), 4);
    // While the queue is not playing, render writes silence and consumes nothing; the following
    // render still starts at 1.
    QCOMPARE(out, std::vector<float>(4, 0.0f)); // not playing
    queue.play();
    queue.render(out.data(), 2);
    QCOMPARE(out[0], 1.0f);
    QCOMPARE(out[1], 2.0f);
    QVERIFY(done.isEmpty()); // a completion only once the last sample is out
    queue.render(out.data(), 4);
    // Sample 3 finishes the first buffer, 4 and 5 the second, and the last slot is silence once
    // the queue is empty.
    QCOMPARE(out, (std::vector<float>{3, 4, 5, 0}));
    QCOMPARE(done, (QList<int>{1, 2}));
    QVERIFY(queue.schedule({7, 8}, [&] { done.append(4); })); // room again
    queue.render(out.data(), 1);
    // Stop drops the unplayed 8 and still calls its completion.
    queue.stop(); // the rest is dropped and reported
    QCOMPARE(done, (QList<int>{1, 2, 4}));
    QCOMPARE(queue.pendingBuffers(), 0);
    QVERIFY(!queue.isPlaying());
}

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_playback.moc"
