// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioEngine.h"
#include "audio/OpusCodec.h"
#include "audio/QtAudioDevice.h"
#include "protocol/AudioFrame.h"
#include "tests/audio_linux/PulseControl.h"
#include "tests/audio_linux/TestSignals.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

constexpr int Timeout = 15000;
constexpr int WalkieFrameSamples = 3 * 960;

// The rising cue as the engine synthesises it: two 70 ms tones with half-sine envelopes.
std::vector<float> risingCue() {
    const int n = Rate * 7 / 100;
    std::vector<float> cue(2 * n);
    const double tones[] = {1200.0, 1600.0};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < n; ++j)
            cue[k * n + j] =
                float(std::sin(M_PI * j / n) * 0.18 * std::sin(2.0 * M_PI * tones[k] * j / Rate));
    return cue;
}

bool listed(const QList<QAudioDevice>& devices, const QByteArray& id) {
    return std::any_of(devices.begin(), devices.end(),
                       [&](const QAudioDevice& device) { return device.id() == id; });
}

// Live frames from the capture thread.
struct FrameSink {
    // Collects what `engine` sends, set transmitting in the duplex profile.
    void transmitDuplex(AudioEngine& engine) {
        engine.onFrame = [this](QByteArray frame) {
            QMutexLocker lock(&mutex);
            frames.append(std::move(frame));
        };
        engine.setTransmitting(true);
        engine.setProfile(AudioEngine::Profile::duplex);
    }
    int count() {
        QMutexLocker lock(&mutex);
        return int(frames.size());
    }
    // Every frame from `first` on, checked and decoded into one signal.
    std::vector<float> decode(int first) {
        QMutexLocker lock(&mutex);
        auto decoder = OpusDecoder::create();
        std::vector<float> pcm;
        for (int i = first; i < frames.size(); ++i) {
            const auto frame = AudioFrame::unpack(frames[i]);
            if (!frame || frame->codec != 1 || frame->packets.size() != 3)
                return {};
            for (const QByteArray& packet : frame->packets) {
                const auto samples = decoder->decode(packet);
                if (!samples)
                    return {};
                pcm.insert(pcm.end(), samples->begin(), samples->end());
            }
        }
        return pcm;
    }
    // The sequence numbers go up by one from frame to frame.
    bool consecutive() {
        QMutexLocker lock(&mutex);
        for (int i = 1; i < frames.size(); ++i) {
            const auto seq = [&](int k) {
                return quint16((quint8(frames[k][2]) << 8) | quint8(frames[k][3]));
            };
            if (quint16(seq(i - 1) + 1) != seq(i))
                return false;
        }
        return true;
    }

    QMutex mutex;
    QList<QByteArray> frames;
};

// A sink flagged as Bluetooth whose monitor is the microphone: "headphones" that still
// loop back, so the bypassed path can be heard.
class HeadphoneLoop {
public:
    HeadphoneLoop() {
        bool ok = false;
        m_sink = PulseControl::pactl({"load-module", "module-null-sink", "sink_name=btloop",
                                      "rate=48000", "sink_properties=device.bus=bluetooth"},
                                     &ok);
        m_source = PulseControl::pactl(
            {"load-module", "module-remap-source", "master=btloop.monitor", "source_name=btmic"},
            &ok);
        PulseControl::pactl({"set-default-sink", "btloop"});
        PulseControl::pactl({"set-default-source", "btmic"});
    }
    ~HeadphoneLoop() {
        PulseControl::pactl({"set-default-sink", "nullsink"});
        PulseControl::pactl({"set-default-source", "loopmic"});
        PulseControl::pactl({"unload-module", m_source});
        PulseControl::pactl({"unload-module", m_sink});
    }
    static bool ready() {
        return listed(QMediaDevices::audioOutputs(), "btloop") &&
               listed(QMediaDevices::audioInputs(), "btmic");
    }

private:
    QString m_sink;
    QString m_source;
};

} // namespace

class TestDuplexRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (!PulseControl::available())
            QSKIP("needs the private sound server of scripts/with-pulse.sh");
    }

    // The duplex profile on the real device: the cue played comes back through the
    // microphone into the capture pipeline and out as Opus walkie frames.
    void cueComesBackAsOpusFrames() {
        HeadphoneLoop loop;
        QTRY_VERIFY_WITH_TIMEOUT(HeadphoneLoop::ready(), Timeout);
        FrameSink sink; // outlives the engine, whose capture thread feeds it
        AudioEngine engine(std::make_unique<QtAudioDevice>(), VoiceProcessor::create());
        sink.transmitDuplex(engine);
        QCOMPARE(engine.profile(), AudioEngine::Profile::duplex);
        // Wide spectrum with headphones and raw wanted: the microphone goes unprocessed.
        QVERIFY(engine.headphonesConnected());
        QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= 3, Timeout);

        // A loaded machine can make a real-time stream skip; one clean cue out of three
        // shows the path, and on a quiet machine the first one is.
        const auto cue = risingCue();
        Match match;
        double gain = 0.0;
        for (int attempt = 1; attempt <= 3 && !(match.score > 0.8 && gain > 0.7 && gain < 1.3);
             ++attempt) {
            const int first = sink.count();
            engine.chirp(true);
            // 600 ms of frames after the cue: it lasts 140 ms, the loop adds a few tens.
            QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= first + 10, Timeout);
            QVERIFY(sink.consecutive());
            const std::vector<float> pcm = sink.decode(first);
            QVERIFY(pcm.size() >= size_t(10 * WalkieFrameSamples));
            match = findSignalFast(pcm.data(), int(pcm.size()), cue);
            gain = rms(pcm.data() + std::max(match.offset, 0), int(cue.size())) /
                   rms(cue.data(), int(cue.size()));
            qInfo("cue %d found %.1f ms into the frames after it was played, score %.3f, gain "
                  "%.2f",
                  attempt, match.offset * 1000.0 / Rate, match.score, gain);
        }
        engine.setProfile(AudioEngine::Profile::off);
        QVERIFY2(match.score > 0.8, qPrintable(QString::number(match.score)));
        QVERIFY2(gain > 0.7 && gain < 1.3, qPrintable(QString::number(gain)));
    }

    void echoOnTheRealDevice_data() {
        QTest::addColumn<bool>("headphones");
        QTest::addColumn<double>("minDb");
        QTest::addColumn<double>("maxDb");
        QTest::newRow("speaker: echo cancelled") << false << 10.0 << 200.0;
        QTest::newRow("headphones, raw: processing bypassed") << true << -3.0 << 3.0;
    }

    // A voice note played through the engine comes back through the loop: with the speaker
    // the canceller removes it from what is sent, with headphones (bypass) it goes out whole.
    void echoOnTheRealDevice() {
        QFETCH(bool, headphones);
        QFETCH(double, minDb);
        QFETCH(double, maxDb);
        std::optional<HeadphoneLoop> loop;
        if (headphones) {
            loop.emplace();
            QTRY_VERIFY_WITH_TIMEOUT(HeadphoneLoop::ready(), Timeout);
        }

        // A 4 s note of speech-like sound, as the engine would get it from the relay.
        const int noteSamples = 4 * Rate;
        auto encoder = OpusEncoder::create(32000);
        QVERIFY(encoder);
        const auto speech = speechLike(noteSamples, 0.5f);
        QList<QByteArray> packets;
        std::vector<float> played;
        auto decoder = OpusDecoder::create();
        for (int at = 0; at + 960 <= noteSamples; at += 960) {
            QByteArray packet;
            QVERIFY(encoder->encodeInto(speech.data() + at, packet));
            packets.append(packet);
            const auto samples = decoder->decode(packet);
            played.insert(played.end(), samples->begin(), samples->end());
        }

        FrameSink sink; // outlives the engine, whose capture thread feeds it
        AudioEngine engine(std::make_unique<QtAudioDevice>(), VoiceProcessor::create());
        sink.transmitDuplex(engine);
        QCOMPARE(engine.profile(), AudioEngine::Profile::duplex);
        QCOMPARE(engine.headphonesConnected(), headphones);
        QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= 3, Timeout);
        const int first = sink.count();
        QVERIFY(engine.playNote(AudioFrame::pack(1, 0, packets)));
        const int noteFrames = noteSamples / WalkieFrameSamples;
        QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= first + noteFrames, Timeout);
        engine.setProfile(AudioEngine::Profile::off);

        // Compare the last 1.5 s of the note (the canceller has converged by then) with what
        // came back in the same stretch.
        const std::vector<float> sent = sink.decode(first);
        const int from = int(2.2 * Rate), length = int(1.5 * Rate);
        QVERIFY(sent.size() >= size_t(from + length));
        const double reduction =
            10.0 * std::log10(energy(played.data() + from, length) /
                              std::max(energy(sent.data() + from, length), 1e-12));
        qInfo("echo in the sent frames %.1f dB below what was played", reduction);
        QVERIFY2(reduction >= minDb && reduction <= maxDb, qPrintable(QString::number(reduction)));
    }

    // Double talk: someone speaks into the microphone while the note's echo comes back.
    // What is sent carries the speaker, not the echo: the canceller does not just mute.
    void nearEndSpeechSurvivesEchoCancellation() {
        const int noteSamples = 4 * Rate;
        auto encoder = OpusEncoder::create(32000);
        QVERIFY(encoder);
        const auto echo = speechLike(noteSamples, 0.15f, 21);
        QList<QByteArray> packets;
        for (int at = 0; at + 960 <= noteSamples; at += 960) {
            QByteArray packet;
            QVERIFY(encoder->encodeInto(echo.data() + at, packet));
            packets.append(packet);
        }
        // The talker goes straight into the null sink, around the engine, once the canceller
        // has had 2.5 s of echo alone to converge (a call starts with single talk too).
        auto talker = speechLike(noteSamples, 0.45f, 99);
        std::fill_n(talker.begin(), 5 * Rate / 2, 0.f);
        QProcess pacat;
        pacat.start("pacat", {"--playback", "--device=nullsink", "--format=float32le",
                              "--rate=48000", "--channels=1", "--raw"});
        QVERIFY(pacat.waitForStarted(Timeout));

        FrameSink sink; // outlives the engine, whose capture thread feeds it
        AudioEngine engine(std::make_unique<QtAudioDevice>(), VoiceProcessor::create());
        sink.transmitDuplex(engine);
        QVERIFY(!engine.headphonesConnected());
        QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= 3, Timeout);
        const int first = sink.count();
        QVERIFY(engine.playNote(AudioFrame::pack(1, 0, packets)));
        pacat.write(reinterpret_cast<const char*>(talker.data()),
                    qint64(talker.size() * sizeof(float)));
        pacat.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(sink.count() >= first + noteSamples / WalkieFrameSamples + 8,
                                 Timeout);
        engine.setProfile(AudioEngine::Profile::off);
        QTRY_COMPARE_WITH_TIMEOUT(pacat.state(), QProcess::NotRunning, Timeout);
        QCOMPARE(pacat.exitCode(), 0);

        // From 3 s on both the echo and the talker, 10 dB louder (a mouth near the microphone),
        // reach the microphone. With echo alone the canceller leaves next to nothing (see
        // above); now most of the talker's sound must go out.
        const std::vector<float> sent = sink.decode(first);
        const int from = 3 * Rate, length = Rate * 3 / 4;
        QVERIFY(sent.size() >= size_t(from + length));
        const double kept = 10.0 * std::log10(energy(sent.data() + from, length) /
                                              energy(talker.data() + from, length));
        const Match voice = findSignalFast(
            sent.data() + 2 * Rate, 2 * Rate,
            std::vector<float>(talker.begin() + from, talker.begin() + from + Rate / 5));
        qInfo("double talk: %.1f dB of the talker's level goes out; talker found with score %.2f",
              kept, voice.score);
        QVERIFY2(kept > -15.0, qPrintable(QString::number(kept)));
        QVERIFY2(voice.score > 0.4, qPrintable(QString::number(voice.score)));
    }
};

QTEST_GUILESS_MAIN(TestDuplexRoundTrip)
#include "tst_duplexroundtrip.moc"
