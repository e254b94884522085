// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/FileAudioDevice.h"
#include "audio/WavFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace amarel;

// Qt Test cases for reading WAVE files into 48 kHz mono and for FileAudioDevice, which plays a
// WAVE file as microphone input and writes rendered speaker output to another file.
class TestFileDevice : public QObject {
    Q_OBJECT
private slots:
    void readsAndResamples_data();
    void readsAndResamples();
    void rejectsUnsupported();
    void microphoneThenSilenceAndSpeakerWritten();
    void noMicrophoneFile();
};

// A WAVE file of `frames` frames of a ramp in channel 0 and its negation in channel 1.
static QByteArray makeWav(int rate, int channels, int bits, int format, int frames,
                          double (*signal)(int)) {
    QByteArray data;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // Every channel of a frame receives the same value, signal(f).
            const double v = signal(f);
            char b[4];
            if (bits == 16) {
                // 16-bit samples scale by 32767 and round half away from zero: 0.5 gives 16383.5,
                // which is stored as 16384.
                qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), b);
                data.append(b, 2);
            } else {
                qToLittleEndian<float>(float(v), b);
                data.append(b, 4);
            }
        }
    }
    // Builds the canonical 44-byte header. The RIFF size is 36 plus the data length and the fmt
    // chunk is 16 bytes. Then come the format tag (1 for integer PCM, 3 for IEEE float), channels,
    // rate, byte rate, block align, bit depth and the data chunk size.
    QByteArray h(44, 0);
    memcpy(h.data(), "RIFF", 4);
    qToLittleEndian<quint32>(quint32(36 + data.size()), h.data() + 4);
    memcpy(h.data() + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h.data() + 16);
    qToLittleEndian<quint16>(quint16(format), h.data() + 20);
    qToLittleEndian<quint16>(quint16(channels), h.data() + 22);
    qToLittleEndian<quint32>(quint32(rate), h.data() + 24);
    qToLittleEndian<quint32>(quint32(rate * channels * bits / 8), h.data() + 28);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), h.data() + 32);
    qToLittleEndian<quint16>(quint16(bits), h.data() + 34);
    memcpy(h.data() + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(data.size()), h.data() + 40);
    return h + data;
}

static double half(int) {
    return 0.5;
}

static QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    // When the file cannot be opened, the empty path is returned, so the reader under test sees a
    // file that does not exist.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return f.fileName();
}

void TestFileDevice::readsAndResamples_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("expectedFrames");
    // Each file holds rate/10 frames, which is 100 ms. That is 4800 frames at 48 kHz whatever the
    // source rate; at 44.1 kHz, 4410 frames go in.
    QTest::newRow("48k mono pcm16") << 48000 << 1 << 16 << 1 << 4800;
    QTest::newRow("16k stereo pcm16") << 16000 << 2 << 16 << 1 << 4800;
    QTest::newRow("44.1k mono float") << 44100 << 1 << 32 << 3 << 4800;
}

void TestFileDevice::readsAndResamples() {
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, format);
    QFETCH(int, expectedFrames);
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "in.wav", makeWav(rate, channels, bits, format, rate / 10, half));
    const auto samples = readWavAs48kMono(path);
    QVERIFY(samples);
    // One frame of slack allows for resampler rounding at the ends.
    QVERIFY(std::abs(samples->size() - expectedFrames) <= 1);
    for (float s : *samples)
        QVERIFY(std::abs(s - 0.5f) < 1e-3f);
}

void TestFileDevice::rejectsUnsupported() {
    QTemporaryDir dir;
    QString error;
    // Feeds, in turn: twelve bytes with no fmt or data chunk; 8-bit PCM, which is reported as
    // unsupported; and a path that was never written.
    QVERIFY(!readWavAs48kMono(writeFile(dir, "a.wav", "RIFF....WAVE"), &error));
    QVERIFY(!readWavAs48kMono(writeFile(dir, "b.wav", makeWav(8000, 1, 8, 1, 10, half)), &error));
    QVERIFY(error.contains("unsupported"));
    QVERIFY(!readWavAs48kMono(dir.filePath("missing.wav"), &error));
}

void TestFileDevice::microphoneThenSilenceAndSpeakerWritten() {
    QTemporaryDir dir;
    const QString in = writeFile(dir, "in.wav", makeWav(48000, 1, 16, 1, 600, half));
    const QString out = dir.filePath("out.wav");
    FileAudioDevice device(in, out);
    QVector<float> heard;
    device.onCapture = [&](const float* s, int n) { heard.append(QVector<float>(s, s + n)); };
    int rendered = 0;
    device.onRender = [&](float* s, int n) {
        for (int k = 0; k < n; ++k)
            s[k] = (rendered + k) % 2 ? 0.25f : -0.25f;
        rendered += n;
    };
    // With real time off, the device is advanced by explicit step calls; two steps of 480 yield
    // 960 captured samples.
    device.setRealTime(false);
    // start returns an empty optional on success and an error message on failure.
    QVERIFY(!device.start(true));
    device.step(480);
    device.step(480);
    QCOMPARE(heard.size(), 960);
    // The file's 600 frames, then silence.
    QVERIFY(std::abs(heard.at(599) - 0.5f) < 1e-3f);
    QCOMPARE(heard.at(600), 0.0f);
    QCOMPARE(heard.last(), 0.0f);
    device.stop();

    // Read back after stop; the file must hold exactly the number of samples rendered.
    const auto written = readWavAs48kMono(out);
    QVERIFY(written);
    QCOMPARE(written->size(), rendered);
    QVERIFY(std::abs(written->at(0) + 0.25f) < 1e-3f);
    QVERIFY(std::abs(written->at(1) - 0.25f) < 1e-3f);
}

void TestFileDevice::noMicrophoneFile() {
    // With no input file, requiring a microphone fails with this message and leaves the device
    // stopped, while a start without that requirement succeeds.
    FileAudioDevice device{QString(), QString()};
    QCOMPARE(device.start(true), std::optional<QString>("No microphone input available"));
    QVERIFY(!device.isRunning());
    QVERIFY(!device.start(false));
    QVERIFY(device.isRunning());
    device.stop();
}

QTEST_GUILESS_MAIN(TestFileDevice)
#include "tst_filedevice.moc"
